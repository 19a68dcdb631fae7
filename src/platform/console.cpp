/*
 * Writes text to the video buffer in two ways. Window output goes from printf through write to
 * put, which interprets control characters, wraps and scrolls inside the window; write_dos_output
 * treats the whole screen as one area and ignores the window and its attribute. Both share the
 * cursor, which is held by the video object and not here, so either can continue where the other
 * stopped. Coordinates count from 1.
 */
#include "platform/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/speaker.h"

namespace tq::platform {

void Console::window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
      top > bottom)
    return;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  video_->set_cursor(left_, top_);
}

void Console::gotoxy(int x, int y) {
  // In a window from column 10 to 20, x = 3 lands on screen column 12, while x = 12 would be 21
  // and is ignored.
  const int sx = left_ + x - 1;
  const int sy = top_ + y - 1;
  if (x < 1 || y < 1 || sx > right_ || sy > bottom_) return;
  video_->set_cursor(sx, sy);
}

// May fall outside the window's range, since write_dos_output moves the shared cursor without
// regard to the window.
int Console::wherex() const {
  return video_->cursor_x() - left_ + 1;
}
int Console::wherey() const {
  return video_->cursor_y() - top_ + 1;
}

void Console::advance_line() {
  int y = video_->cursor_y() + 1;
  if (y > bottom_) {
    video_->scroll_up(left_, top_, right_, bottom_, 1, attr_);
    y = bottom_;
  }
  video_->set_cursor(left_, y);
}

void Console::put(uint8_t ch) {
  int x = video_->cursor_x();
  const int y = video_->cursor_y();
  // Keep the cursor inside the window even if something moved it out.
  if (x < left_ || x > right_ || y < top_ || y > bottom_) {
    // x is read again because the cases below use it; the row is asked from the video each time,
    // as `y` is out of date after this move.
    video_->set_cursor(std::clamp(x, left_, right_), std::clamp(y, top_, bottom_));
    x = video_->cursor_x();
  }
  switch (ch) {
    case '\n':
      advance_line();
      return;
    case '\r':
      video_->set_cursor(left_, video_->cursor_y());
      return;
    case '\b':
      if (x > left_) video_->set_cursor(x - 1, video_->cursor_y());
      return;
    case '\a':
      speaker_->tone(800, 100);
      return;
    default:
      break;
  }
  video_->set_cell(x, video_->cursor_y(), ch, attr_);
  // The wrap happens at once, not with the next character, so filling the bottom right cell
  // already scrolls the window.
  if (x + 1 > right_)
    advance_line();
  else
    video_->set_cursor(x + 1, video_->cursor_y());
}

void Console::write(std::string_view text) {
  for (char c : text) put(static_cast<uint8_t>(c));
}

void Console::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // This first pass only measures, and on a copy, because a va_list cannot be walked twice. The
  // length leaves out the final NUL: for three characters the buffer gets four bytes and is then
  // cut back to three. An error or an empty result writes nothing.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n > 0) {
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    write(text);
  }
  va_end(args);
}

void Console::clear_window() {
  // A count of 0 lines blanks the whole window instead of moving it.
  video_->scroll_up(left_, top_, right_, bottom_, 0, attr_);
  video_->set_cursor(left_, top_);
}

void Console::clear_to_eol() {
  for (int x = video_->cursor_x(); x <= right_; ++x)
    video_->set_cell(x, video_->cursor_y(), ' ', attr_);
}

void Console::set_cursor_type(CursorShape shape) {
  switch (shape) {
    case CursorShape::none:
      video_->set_cursor_lines(0x20, 0x00);
      break;
    case CursorShape::normal:
      video_->set_cursor_lines(6, 7);
      break;
    case CursorShape::solid:
      video_->set_cursor_lines(0, 7);
      break;
  }
}

void Console::text_mode_c80() {
  left_ = top_ = 1;
  right_ = kScreenColumns;
  bottom_ = kScreenRows;
  attr_ = 0x07;
  video_->set_text_mode();
}

void Console::write_dos_output(std::string_view text) {
  for (char c : text) {
    const int x = video_->cursor_x();
    const int y = video_->cursor_y();
    // Uses the row read before the character was handled. On the last row the screen scrolls and
    // the minimum keeps the cursor there.
    auto next_line = [&] {
      if (y >= kScreenRows) video_->scroll_up(1, 1, kScreenColumns, kScreenRows, 1, 0x07);
      video_->set_cursor(1, std::min(y + 1, kScreenRows));
    };
    switch (c) {
      case '\n':
        next_line();
        break;
      case '\r':
        video_->set_cursor(1, y);
        break;
      case '\b':
        if (x > 1) video_->set_cursor(x - 1, y);
        break;
      case '\a':
        speaker_->tone(800, 100);
        break;
      default:
        // Passes no attribute, unlike put, so attr_ plays no part here.
        video_->set_char(x, y, static_cast<uint8_t>(c));
        if (x >= kScreenColumns)
          next_line();
        else
          video_->set_cursor(x + 1, y);
    }
  }
}

}  // namespace tq::platform
