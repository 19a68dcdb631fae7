/*
 * Works directly on the cells and cursor fields of a VideoMemory that it only points to, so a
 * change is there at once for everyone sharing that memory. Callers count columns and rows from 1,
 * while the stored cursor counts from 0. Scrolling goes through the cell accessors and so shares
 * their bounds check.
 */
#include "platform/video.h"

#include <algorithm>

namespace tq::platform {

// A cell is two bytes, character then attribute: column 3 of row 2 has its character at (80 + 2) *
// 2 = 164 and its attribute at 165.
uint8_t Video::char_at(int x, int y) const {
  return on_screen(x, y) ? mem_->cells[offset(x, y)] : 0;
}

uint8_t Video::attr_at(int x, int y) const {
  return on_screen(x, y) ? mem_->cells[offset(x, y) + 1] : 0;
}

void Video::set_char(int x, int y, uint8_t ch) {
  if (on_screen(x, y)) mem_->cells[offset(x, y)] = ch;
}

void Video::set_attr(int x, int y, uint8_t attr) {
  if (on_screen(x, y)) mem_->cells[offset(x, y) + 1] = attr;
}

void Video::set_cell(int x, int y, uint8_t ch, uint8_t attr) {
  if (!on_screen(x, y)) return;
  mem_->cells[offset(x, y)] = ch;
  mem_->cells[offset(x, y) + 1] = attr;
}

void Video::set_text_mode() {
  for (int i = 0; i < kScreenCells; ++i) {
    mem_->cells[i * 2] = ' ';
    mem_->cells[i * 2 + 1] = 0x07;
  }
  mem_->cursor_column = 0;
  mem_->cursor_row = 0;
  mem_->cursor_start = 6;
  mem_->cursor_end = 7;
}

namespace {
// +1 moves rows up (BIOS 06h), -1 moves them down (07h).
void scroll_rows(Video& video, int left, int top, int right, int bottom, int lines, uint8_t attr,
                 int direction) {
  // Clipping comes first, so the height below counts only rows on the screen.
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, kScreenColumns);
  bottom = std::min(bottom, kScreenRows);
  if (left > right || top > bottom) return;
  const int height = bottom - top + 1;
  // With the full height every source row falls outside the window, so all of it is blanked.
  if (lines <= 0 || lines > height) lines = height;
  for (int i = 0; i < height; ++i) {
    // Rows are filled starting at the edge the text moves towards, so each source row is read
    // before it is overwritten. Moving rows 5 to 10 up by 2 fills 5 from 7 through 8 from 10, then
    // blanks 9 and 10.
    const int y = direction > 0 ? top + i : bottom - i;
    const int from = y + direction * lines;
    const bool inside = from >= top && from <= bottom;
    for (int x = left; x <= right; ++x) {
      if (inside)
        video.set_cell(x, y, video.char_at(x, from), video.attr_at(x, from));
      else
        video.set_cell(x, y, ' ', attr);
    }
  }
}
}  // namespace

void Video::scroll_up(int left, int top, int right, int bottom, int lines, uint8_t attr) {
  scroll_rows(*this, left, top, right, bottom, lines, attr, +1);
}

void Video::scroll_down(int left, int top, int right, int bottom, int lines, uint8_t attr) {
  scroll_rows(*this, left, top, right, bottom, lines, attr, -1);
}

void Video::set_cursor(int x, int y) {
  // Clamped before the step to 0-based, so column 0 is stored as 0 and column 100 as 79.
  mem_->cursor_column = static_cast<uint8_t>(std::clamp(x, 1, kScreenColumns) - 1);
  mem_->cursor_row = static_cast<uint8_t>(std::clamp(y, 1, kScreenRows) - 1);
}

void Video::set_cursor_lines(uint8_t start, uint8_t end) {
  mem_->cursor_start = start;
  mem_->cursor_end = end;
}

CursorShape Video::visible_shape() const {
  // Bit 20h hides the cursor whatever the start line is; the low five bits hold that line.
  if (mem_->cursor_start & 0x20) return CursorShape::none;
  // A cursor that starts in the upper half of the cell is a block.
  return (mem_->cursor_start & 0x1F) <= 3 ? CursorShape::solid : CursorShape::normal;
}

}  // namespace tq::platform
