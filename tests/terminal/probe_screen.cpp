/*
 * Fills a Video with a known pattern, cell by cell, and formats the status lines shown on it. The
 * initial key and mouse rows are made by key_line and mouse_line with zeroes, so they have the
 * same form as later ones.
 */
#include "probe_screen.h"

#include <cstdio>

namespace tq::testing {

void write_line(platform::Video& video, int row, const std::string& text) {
  for (int x = 1; x <= platform::kScreenColumns; ++x) {
    const size_t i = static_cast<size_t>(x - 1);
    video.set_cell(x, row, i < text.size() ? static_cast<uint8_t>(text[i]) : ' ', 0x07);
  }
}

void draw_probe_screen(platform::Video& video) {
  for (int x = 1; x <= platform::kScreenColumns; ++x) video.set_cell(x, 1, 0, 0x1F);
  const std::string title = "TERMINAL PROBE";
  for (size_t i = 0; i < title.size(); ++i)
    video.set_cell(static_cast<int>(i) + 3, 1, static_cast<uint8_t>(title[i]), 0x1E);
  // With 80 columns, byte 80 lands in column 1 of row 3 and byte 255 in column 16 of row 5, above
  // the READY row.
  for (int ch = 0; ch < 256; ++ch)
    video.set_cell(ch % platform::kScreenColumns + 1, ch / platform::kScreenColumns + 2,
                   static_cast<uint8_t>(ch), static_cast<uint8_t>(ch));
  write_line(video, kReadyRow, "READY");
  write_line(video, kKeyRow, key_line(0, 0));
  write_line(video, kMouseRow, mouse_line(0, 0, 0));
}

std::string key_line(int count, int code) {
  return "KEY " + std::to_string(count) + " " + std::to_string(code);
}

std::string mouse_line(long dx, long dy, int buttons) {
  char buf[64];
  // The plus flag prints a sign even for zero: MOUSE +0 +0 BUTTONS 0.
  std::snprintf(buf, sizeof buf, "MOUSE %+ld %+ld BUTTONS %d", dx, dy, buttons);
  return buf;
}

}  // namespace tq::testing
