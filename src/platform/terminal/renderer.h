// The output writer: brings the terminal from what it shows to a new screen
// image with as few bytes as it can.
//
// It keeps a copy of what the terminal shows, so only changed cells go out;
// the cursor moves only over gaps (by the shortest of an absolute move, a
// move along the row, a line start, or rewriting the unchanged cells between);
// the pen changes only in the fields that differ. Plain ANSI sequences, which
// every terminal we target understands; the renderer does no I/O.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/colours.h"
#include "platform/terminal/screen_image.h"

namespace tq::platform::terminal {

struct RendererOptions {
  ColourMode colours = ColourMode::sixteen;
  // The terminal takes DECSCUSR for an underline or a block cursor.
  bool cursor_shapes = true;
};

class Renderer {
 public:
  explicit Renderer(RendererOptions options = {});

  // The terminal shows something unknown (start, resume, a resize): the next
  // frame clears it and draws every cell.
  void forget();

  // The bytes that make the terminal show `image`; empty when it already
  // does. They are taken as written: the caller sends all of them, at once.
  std::string frame(const ScreenImage& image);

  // The bytes that replace everything with a plain message at the top-left
  // (the screen does not fit the terminal). The screen is forgotten.
  std::string message(std::string_view text);

 private:
  void move_to(std::string& out, int column, int row);
  // The cheapest way along the current row from `from` to `to` (from < to).
  std::string forward(int from, int to, int row) const;
  void put(std::string& out, int column, int row, Cell cell);

  RendererOptions options_;
  std::array<std::string, 256> glyphs_;  // UTF-8 of every character byte
  std::array<Cell, kScreenCells> shown_{};
  bool screen_known_ = false;
  std::optional<Pen> pen_;
  // Where the terminal's cursor is, 1-based; 0 when unknown (a column after
  // the last cell of a row is unknown: terminals differ there).
  int column_ = 0;
  int row_ = 0;
  std::optional<CursorShape> shape_;
  std::optional<bool> cursor_visible_;
};

}  // namespace tq::platform::terminal
