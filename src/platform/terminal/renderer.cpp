/*
 * Turns a screen image into the bytes that change the terminal from the remembered cells to the
 * new ones. frame() clears first when the cells are unknown or most become one new blank, then
 * walks the rows, passes over matching cells and draws the others through erase_run() or put().
 * Both rely on move_to() and set_pen(), which work from the remembered cursor and pen. Code that
 * adds output must keep that state in step, or later frames build on a screen the terminal does
 * not show.
 */
#include "platform/terminal/renderer.h"

#include <algorithm>
#include <map>

namespace tq::platform::terminal {
namespace {

constexpr std::string_view kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kClearScreenOnly = "\x1b[H\x1b[2J";
constexpr std::string_view kEraseToEnd = "\x1b[K";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
// DECSCUSR: the PC's cursors blink.
constexpr std::string_view kUnderlineCursor = "\x1b[3 q";
constexpr std::string_view kBlockCursor = "\x1b[1 q";
// What an erase leaves the cursor to pay afterwards: the step over the run.
constexpr size_t kStepOverRun = 4;
constexpr uint8_t kBlinkBit = 0x80;
// The cell of a screen that is not known: it matches nothing drawn.
constexpr Cell kUnknownCell{0, 0};

std::string absolute_move(int column, int row) {
  if (row == 1 && column == 1) return "\x1b[H";
  std::string s = "\x1b[" + std::to_string(row);
  if (column != 1) s += ";" + std::to_string(column);
  return s + "H";
}

}  // namespace

Renderer::Renderer(RendererOptions options) : options_(std::move(options)) {
  options_.rows = std::clamp(options_.rows, 1, kScreenRows);
}

// The copied `known` flag decides whether the next frame clears; the modes are forgotten because
// the copy says nothing of them.
void Renderer::continue_from(const ShownScreen& shown) {
  shown_ = shown;
  forget_modes();
}

void Renderer::show_rows(int rows) {
  rows = std::clamp(rows, 1, kScreenRows);
  if (rows == options_.rows) return;
  options_.rows = rows;
  forget();
}

void Renderer::forget() {
  screen().known = false;
  forget_modes();
}

// An empty optional equals neither true nor false, and position 0 matches no cell, so each mode is
// sent again when next needed.
void Renderer::forget_modes() {
  pen_.reset();
  line_drawing_.reset();
  column_ = row_ = 0;
  shape_.reset();
  cursor_visible_.reset();
}

bool Renderer::erasable(Cell cell) const {
  if (!options_.erase || (cell.attr & kBlinkBit)) return false;
  const Glyph& g = options_.glyphs[cell.ch];
  if (g.line_drawing || g.bytes != " ") return false;
  const Pen pen = pen_of_attr(cell.attr);
  // An erased cell takes the background only: no bold of a bright
  // foreground, no reverse or underline.
  switch (options_.colours) {
    case ColourMode::sixteen:
      return true;
    case ColourMode::bold_bright:
      // A bright foreground (8 to 15) is shown as bold here, so such a blank has to be written.
      return pen.fg < 8;
    case ColourMode::mono: {
      const MonoStyle s = mono_style(pen);
      return !s.reverse && !s.underline;
    }
  }
  return false;
}

void Renderer::clear(std::string& out, const ScreenImage& image) {
  pen_.reset();
  column_ = row_ = 1;
  // With erasing in the background colour, the clear itself draws the
  // commonest blank of the screen.
  std::map<uint16_t, int> blanks;
  if (options_.erase) {
    for (int i = 0; i < options_.rows * kScreenColumns; ++i) {
      Cell c = image.cells[i];
      // Character codes drawn as a space are counted together as 20h, the form in which frame()
      // compares them.
      if (options_.glyphs[c.ch].bytes == " ") c.ch = ' ';
      if (erasable(c)) ++blanks[static_cast<uint16_t>(c.attr)];
    }
  }
  if (blanks.empty()) {
    out += kClear;
    screen().cells.fill(kUnknownCell);
    return;
  }
  const auto commonest =
      std::max_element(blanks.begin(), blanks.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  // Blanks are counted by whole attribute, so two with the same background but different
  // foregrounds compete. The winner fills the remembered cells, and frame() then draws only what
  // differs from it.
  const Cell blank{' ', static_cast<uint8_t>(commonest->first)};
  // The pen must be set before the clear, which fills with the current background.
  set_pen(out, pen_of_attr(blank.attr));
  out += kClearScreenOnly;
  screen().cells.fill(blank);
}

bool Renderer::mostly_one_new_blank(const ScreenImage& image) const {
  if (!options_.erase) return false;
  // A screen cleared by the program: one clear beats erasing row by row.
  std::map<uint8_t, int> changed;
  for (int i = 0; i < options_.rows * kScreenColumns; ++i) {
    Cell c = image.cells[i];
    if (options_.glyphs[c.ch].bytes == " ") c.ch = ' ';
    if (erasable(c) && c != shown_.cells[i]) ++changed[c.attr];
  }
  // Only blanks that change count: with 25 rows, one attribute needs at least 1001 of the 2000
  // cells.
  for (const auto& [attr, count] : changed)
    if (count > options_.rows * kScreenColumns / 2) return true;
  return false;
}

std::string Renderer::forward(int from, int to, int row) {
  std::string step =
      to - from == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(to - from) + "C";
  // Without a known pen, rewritten cells could come out in other colours.
  if (!pen_) return step;
  // Rewriting the cells in between is often shorter than the move.
  std::string same;
  for (int column = from; column < to; ++column) {
    const Cell& cell = shown(column, row);
    const Glyph& g = options_.glyphs[cell.ch];
    if (cell == kUnknownCell || pen_of_attr(cell.attr) != *pen_ ||
        (!options_.glyphs.enter_line_drawing.empty() && line_drawing_ != g.line_drawing))
      return step;
    same += g.bytes;
    // From column 5 to 7 the step "\x1b[2C" takes 4 bytes, while two one-byte characters take 2
    // and win. On equal length the step is kept.
    if (same.size() >= step.size()) return step;
  }
  return same;
}

void Renderer::move_to(std::string& out, int column, int row) {
  if (row_ == row && column_ == column) return;
  std::string best = absolute_move(column, row);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  // A relative move needs a known column. The two forms below begin with a carriage return, so
  // they need only the row and also serve after a row's last cell.
  if (row_ == row && column_ != 0 && column > column_) consider(forward(column_, column, row));
  if (row_ == row) consider("\r" + (column == 1 ? std::string() : forward(1, column, row)));
  if (row_ != 0 && row == row_ + 1)
    consider("\r\n" + (column == 1 ? std::string() : forward(1, column, row)));
  out += best;
  column_ = column;
  row_ = row;
}

void Renderer::set_pen(std::string& out, const Pen& pen) {
  append_sgr(out, pen_, pen, options_.colours);
  pen_ = pen;
}

void Renderer::set_line_drawing(std::string& out, bool on) {
  const GlyphSet& g = options_.glyphs;
  // A character set not yet known differs from both values, so the sequence is sent. A glyph set
  // without such sequences never switches.
  if (g.enter_line_drawing.empty() || line_drawing_ == on) return;
  out += on ? g.enter_line_drawing : g.leave_line_drawing;
  line_drawing_ = on;
}

void Renderer::put(std::string& out, int column, int row, Cell cell) {
  // The move comes before the new pen, so that it can still pass over cells drawn with the old one
  // by rewriting them.
  move_to(out, column, row);
  set_pen(out, pen_of_attr(cell.attr));
  const Glyph& g = options_.glyphs[cell.ch];
  set_line_drawing(out, g.line_drawing);
  out += g.bytes;
  shown(column, row) = cell;
  column_ = column < kScreenColumns ? column + 1 : 0;
}

bool Renderer::erase_run(std::string& out, int column, int row, Cell cell, int count) {
  if (!erasable(cell)) return false;
  // The run ends at its last cell that the terminal does not show yet.
  size_t differing = 0;
  int last = column;
  for (int x = column; x < column + count; ++x) {
    if (shown(x, row) == cell) continue;
    ++differing;
    last = x;
  }
  const bool to_end = last == kScreenColumns;
  const std::string erase =
      to_end ? std::string(kEraseToEnd) : "\x1b[" + std::to_string(last - column + 1) + "X";
  // Each blank written is one space.
  if (erase.size() + (to_end ? 0 : kStepOverRun) >= differing) return false;
  move_to(out, column, row);
  set_pen(out, pen_of_attr(cell.attr));
  out += erase;  // the cursor stays at the run's start
  // Cells after `last` already match, so the caller may skip the whole run.
  for (int x = column; x <= last; ++x) shown(x, row) = cell;
  return true;
}

std::string Renderer::frame(const ScreenImage& image) {
  std::string out;
  if (!screen().known || mostly_one_new_blank(image)) {
    clear(out, image);
    screen().known = true;  // cells not drawn by the clear are kUnknownCell
  }
  const bool want_cursor = image.cursor != CursorShape::none;
  // Hidden before any cell is drawn, but shown only after the last move, so a cursor that was off
  // does not appear along the way.
  if (!want_cursor && cursor_visible_ != false) {
    out += kHideCursor;
    cursor_visible_ = false;
  }
  // Blanks of every kind are one: 20h.
  auto wanted = [&](int column, int row) {
    Cell c = image.at(column, row);
    if (options_.glyphs[c.ch].bytes == " ") c.ch = ' ';
    return c;
  };
  for (int row = 1; row <= options_.rows; ++row) {
    for (int column = 1; column <= kScreenColumns;) {
      const Cell cell = wanted(column, row);
      if (shown(column, row) == cell) {
        ++column;
        continue;
      }
      int count = 1;
      while (column + count <= kScreenColumns && wanted(column + count, row) == cell) ++count;
      if (count > 1 && erase_run(out, column, row, cell, count)) {
        column += count;
        continue;
      }
      // When erasing does not pay, one cell is written and the rest of the run is looked at again
      // from the next column.
      put(out, column, row, cell);
      ++column;
    }
  }
  screen().known = true;
  // Whoever writes next finds the plain character set.
  set_line_drawing(out, false);
  if (want_cursor) {
    if (options_.cursor_shapes && shape_ != image.cursor) {
      out += image.cursor == CursorShape::solid ? kBlockCursor : kUnderlineCursor;
      shape_ = image.cursor;
    }
    // With 24 rows shown, a cursor on row 25 is placed on row 24.
    move_to(out, image.cursor_column, std::min(image.cursor_row, options_.rows));
    if (cursor_visible_ != true) {
      out += kShowCursor;
      cursor_visible_ = true;
    }
  }
  return out;
}

std::string Renderer::message(std::string_view text) {
  // Forgetting comes first: it makes the character set unknown, so the switch to the plain one is
  // really sent, and the next frame clears the message away.
  forget();
  std::string out(kClear);
  set_line_drawing(out, false);
  out += text;
  out += kHideCursor;
  cursor_visible_ = false;
  return out;
}

}  // namespace tq::platform::terminal
