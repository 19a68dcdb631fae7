#include "platform/terminal/renderer.h"

#include "platform/cp437.h"

namespace tq::platform::terminal {
namespace {

constexpr std::string_view kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
// DECSCUSR: the PC's cursors blink.
constexpr std::string_view kUnderlineCursor = "\x1b[3 q";
constexpr std::string_view kBlockCursor = "\x1b[1 q";

std::string absolute_move(int column, int row) {
  if (row == 1 && column == 1) return "\x1b[H";
  std::string s = "\x1b[" + std::to_string(row);
  if (column != 1) s += ";" + std::to_string(column);
  return s + "H";
}

}  // namespace

Renderer::Renderer(RendererOptions options) : options_(options) {
  for (int ch = 0; ch < 256; ++ch) glyphs_[ch] = cp437_to_utf8(static_cast<uint8_t>(ch));
}

void Renderer::forget() {
  screen_known_ = false;
  pen_.reset();
  column_ = row_ = 0;
  shape_.reset();
  cursor_visible_.reset();
}

std::string Renderer::forward(int from, int to, int row) const {
  std::string step =
      to - from == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(to - from) + "C";
  if (!screen_known_ || !pen_) return step;
  // Rewriting the cells in between is often shorter than the move.
  std::string same;
  for (int column = from; column < to; ++column) {
    const Cell& cell = shown_[(row - 1) * kScreenColumns + (column - 1)];
    if (pen_of_attr(cell.attr) != *pen_) return step;
    same += glyphs_[cell.ch];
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
  if (row_ == row && column_ != 0 && column > column_) consider(forward(column_, column, row));
  if (row_ == row) consider("\r" + (column == 1 ? std::string() : forward(1, column, row)));
  if (row_ != 0 && row == row_ + 1)
    consider("\r\n" + (column == 1 ? std::string() : forward(1, column, row)));
  out += best;
  column_ = column;
  row_ = row;
}

void Renderer::put(std::string& out, int column, int row, Cell cell) {
  move_to(out, column, row);
  const Pen pen = pen_of_attr(cell.attr);
  append_sgr(out, pen_, pen, options_.colours);
  pen_ = pen;
  out += glyphs_[cell.ch];
  shown_[(row - 1) * kScreenColumns + (column - 1)] = cell;
  column_ = column < kScreenColumns ? column + 1 : 0;
}

std::string Renderer::frame(const ScreenImage& image) {
  std::string out;
  const bool full = !screen_known_;
  if (full) {
    out += kClear;
    pen_.reset();
    column_ = row_ = 1;
  }
  const bool want_cursor = image.cursor != CursorShape::none;
  if (!want_cursor && cursor_visible_ != false) {
    out += kHideCursor;
    cursor_visible_ = false;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = image.at(column, row);
      if (full || shown_[(row - 1) * kScreenColumns + (column - 1)] != cell)
        put(out, column, row, cell);
    }
  }
  screen_known_ = true;
  if (want_cursor) {
    if (options_.cursor_shapes && shape_ != image.cursor) {
      out += image.cursor == CursorShape::solid ? kBlockCursor : kUnderlineCursor;
      shape_ = image.cursor;
    }
    move_to(out, image.cursor_column, image.cursor_row);
    if (cursor_visible_ != true) {
      out += kShowCursor;
      cursor_visible_ = true;
    }
  }
  return out;
}

std::string Renderer::message(std::string_view text) {
  forget();
  std::string out(kClear);
  out += text;
  out += kHideCursor;
  cursor_visible_ = false;
  return out;
}

}  // namespace tq::platform::terminal
