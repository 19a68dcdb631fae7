// The colour text buffer and the BIOS video services over it.
//
// Coordinates here are 1-based screen cells (column 1..80, row 1..25), as the
// programs write them. Cell access does not check bounds beyond keeping inside
// the buffer: an off-screen write is dropped rather than corrupting memory.
#pragma once

#include <cstdint>

#include "platform/display.h"
#include "platform/shared_state.h"

namespace tq::platform {

enum class CursorShape { none, normal, solid };

class Video {
 public:
  // The memory must outlive the Video; it may be shared with other processes.
  explicit Video(VideoMemory& memory) : mem_(&memory) {}

  uint8_t char_at(int x, int y) const;
  uint8_t attr_at(int x, int y) const;
  void set_char(int x, int y, uint8_t ch);
  void set_attr(int x, int y, uint8_t attr);
  void set_cell(int x, int y, uint8_t ch, uint8_t attr);

  // BIOS function 00h, mode 3: 80x25 colour text; clears to blanks in 07h,
  // homes the cursor and gives it the normal shape.
  void set_text_mode();
  // BIOS functions 06h/07h over a window (1-based, edges included): moves the
  // rows up or down by `lines` and blanks the freed rows in `attr`;
  // lines = 0 blanks the whole window.
  void scroll_up(int left, int top, int right, int bottom, int lines, uint8_t attr);
  void scroll_down(int left, int top, int right, int bottom, int lines, uint8_t attr);

  // BIOS cursor position (1-based).
  int cursor_x() const { return mem_->cursor_column + 1; }
  int cursor_y() const { return mem_->cursor_row + 1; }
  void set_cursor(int x, int y);

  // BIOS functions 03h/01h: raw start and end scan lines.
  uint8_t cursor_start() const { return mem_->cursor_start; }
  uint8_t cursor_end() const { return mem_->cursor_end; }
  void set_cursor_lines(uint8_t start, uint8_t end);
  // The shape a terminal can show for the current scan lines.
  CursorShape visible_shape() const;

  // The display the screen is shown on, as the adapter fitted (the
  // machine takes it from its host; colour unless set).
  Display display() const { return display_; }
  void set_display(Display display) { display_ = display; }

  VideoMemory& memory() { return *mem_; }
  const VideoMemory& memory() const { return *mem_; }

 private:
  static bool on_screen(int x, int y) {
    return x >= 1 && x <= kScreenColumns && y >= 1 && y <= kScreenRows;
  }
  static int offset(int x, int y) { return ((y - 1) * kScreenColumns + (x - 1)) * 2; }

  VideoMemory* mem_;
  Display display_ = Display::colour;
};

}  // namespace tq::platform
