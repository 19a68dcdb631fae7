// The console library over the video buffer: a text window, the cursor in
// it, the current text attribute and formatted writes that wrap and scroll
// inside the window.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/video.h"

namespace tq::platform {

class Speaker;

class Console {
 public:
  // Both must outlive the console.
  Console(Video& video, Speaker& speaker) : video_(&video), speaker_(&speaker) {}

  // The text window in screen cells, edges included; an invalid window is
  // refused as the library does. Moves the cursor to the window's corner.
  void window(int left, int top, int right, int bottom);
  int window_left() const { return left_; }
  int window_top() const { return top_; }
  int window_right() const { return right_; }
  int window_bottom() const { return bottom_; }

  // Cursor positions relative to the window (1, 1 is its top-left cell). A
  // position outside the window is ignored.
  void gotoxy(int x, int y);
  int wherex() const;
  int wherey() const;

  void set_text_attr(uint8_t attr) { attr_ = attr; }
  uint8_t text_attr() const { return attr_; }

  // Writes at the cursor in the text attribute; wraps at the window's right
  // edge and scrolls the window at its bottom. "\n" starts the next line at
  // the window's left edge, "\r" returns to it, "\b" steps back, "\a" beeps.
  void put(uint8_t ch);
  void write(std::string_view text);
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Blanks the window in the text attribute and homes the cursor.
  void clear_window();
  // Blanks from the cursor to the window's right edge.
  void clear_to_eol();

  // none hides the cursor, normal is the underline, solid the full block.
  void set_cursor_type(CursorShape shape);

  // The 80-column colour text mode: full-screen window, attribute 07h,
  // cleared screen, cursor home.
  void text_mode_c80();

  // What DOS shows for a program's output to its standard streams: BIOS
  // teletype over the whole screen, characters only, "\n" as a line end.
  void write_dos_output(std::string_view text);

 private:
  void advance_line();

  Video* video_;
  Speaker* speaker_;
  int left_ = 1, top_ = 1, right_ = kScreenColumns, bottom_ = kScreenRows;
  uint8_t attr_ = 0x07;
};

}  // namespace tq::platform
