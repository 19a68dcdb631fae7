// The output writer: brings the terminal from what it shows to a new screen
// image with as few bytes as it can.
//
// It keeps a copy of what the terminal shows (a ShownScreen, which may live
// in the page our programs share, so that the next program goes on from it),
// so only changed cells go out; the cursor moves only over gaps (by the
// shortest of an absolute move, a move along the row, a line start, or
// rewriting the unchanged cells between); the pen changes only in the fields
// that differ. A cell is drawn as it looks (cell_looks.h): a solid cell as a
// full block or a blank, whichever the pen allows, so a texture of two
// colours needs no pen change between its cells. Where blanks take the
// background colour as they are erased (bce), a run of blanks is erased;
// where the terminal repeats a character (terminfo rep), a run of an ASCII
// character is the character and its repeat. Plain ANSI sequences
// otherwise; the renderer does no I/O.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/cell_looks.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/screen_image.h"

namespace tq::platform::terminal {

struct RendererOptions {
  ColourMode colours = ColourMode::sixteen;
  // The terminal takes DECSCUSR for an underline or a block cursor.
  bool cursor_shapes = true;
  // Erasing (ECH, EL, ED) fills with the current background (terminfo bce).
  bool erase = false;
  // The rows of the screen the terminal shows: all 25, or the first 24 on a
  // terminal of 24 rows, where the 25th holds only frames and textures.
  int rows = kScreenRows;
  GlyphSet glyphs = utf8_glyphs();
  // The terminal repeats the character before (REP, CSI n b). Only an
  // ASCII character is repeated: tmux drops the repeat of any other, and
  // nothing tells us of a tmux below an ssh session.
  bool repeat = false;
};

// What the terminal shows, as the renderer left it. Plain data.
struct ShownScreen {
  // What the cells look like (CellLooks::look); the cell {0, 0} is one that
  // is not known (after a clear without erasing).
  std::array<Cell, kScreenCells> cells{};
  bool known = false;  // false: the next frame clears and draws it all
};

class Renderer {
 public:
  explicit Renderer(RendererOptions options = {});

  // What the terminal shows, as far as the renderer knows.
  const ShownScreen& shown_screen() const { return shown_; }
  // The terminal shows `shown` (another renderer left it); its pen, cursor
  // and character set are not known.
  void continue_from(const ShownScreen& shown);

  // The terminal shows something unknown (start, resume, a resize): the next
  // frame clears it and draws every cell.
  void forget();
  // The rows of the screen the terminal has room for now (24 or 25); a
  // change forgets the screen.
  void show_rows(int rows);
  // Whether the next frame goes on from what the terminal shows.
  bool knows_screen() const { return screen().known; }
  // The pen, the cursor and the character set are unknown (another program
  // wrote to the terminal), but not the cells.
  void forget_modes();

  // The bytes that make the terminal show `image`; empty when it already
  // does. They are taken as written: the caller sends all of them, at once.
  std::string frame(const ScreenImage& image);

  // The bytes that replace everything with a plain message at the top-left
  // (the screen does not fit the terminal). The screen is forgotten.
  std::string message(std::string_view text);

 private:
  ShownScreen& screen() { return shown_; }
  const ShownScreen& screen() const { return shown_; }
  Cell& shown(int column, int row) {
    return screen().cells[(row - 1) * kScreenColumns + column - 1];
  }
  const Cell& shown(int column, int row) const {
    return screen().cells[(row - 1) * kScreenColumns + column - 1];
  }
  void clear(std::string& out, const Cell* wanted, const ScreenImage& image);
  void move_to(std::string& out, int column, int row);
  // The cheapest way along the current row from `from` to `to` (from < to).
  std::string forward(int from, int to, int row);
  void set_pen(std::string& out, const Pen& pen);
  void set_line_drawing(std::string& out, bool on);
  // Draws the look `look` (wanted[column - 1] of the row's looks `wanted`)
  // at its cell; a pen that cannot draw it is changed for the one that
  // draws the most of the cells after it.
  // `cell` is the cell of the image that looks so.
  void put(std::string& out, int column, int row, Cell look, const Cell* wanted, Cell cell);
  Pen pen_for(int column, int row, Cell look, const Cell* wanted, Cell cell) const;
  // Repeats the character just written at `column` over the `count` cells
  // after it when that is shorter; false when writing them is.
  bool repeat_run(std::string& out, int column, int row, int count);
  // Erases the run of `count` cells of the look `look` from `column` on when
  // that is shorter; false when writing them is.
  bool erase_run(std::string& out, int column, int row, Cell look, int count);
  bool erasable(Cell look) const;
  bool mostly_one_new_blank(const Cell* wanted) const;

  RendererOptions options_;
  CellLooks looks_;
  ShownScreen shown_;
  std::optional<Pen> pen_;
  std::optional<bool> line_drawing_;
  // Where the terminal's cursor is, 1-based; 0 when unknown (a column after
  // the last cell of a row is unknown: terminals differ there).
  int column_ = 0;
  int row_ = 0;
  std::optional<CursorShape> shape_;
  std::optional<bool> cursor_visible_;
};

}  // namespace tq::platform::terminal
