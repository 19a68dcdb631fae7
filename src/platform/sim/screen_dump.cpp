/*
 * Turns the cells of a Video into strings that tests can compare or print. Columns and rows count
 * from 1, and dump_screen joins the text and attribute forms of each row into one line.
 */
#include "platform/sim/screen_dump.h"

#include <cstdio>

#include "platform/cp437.h"

namespace tq::platform::sim {

std::string row_bytes(const Video& video, int y) {
  std::string out;
  for (int x = 1; x <= kScreenColumns; ++x) out += static_cast<char>(video.char_at(x, y));
  return out;
}

std::string row_text(const Video& video, int y) {
  std::string out;
  for (int x = 1; x <= kScreenColumns; ++x) out += cp437_to_utf8(video.char_at(x, y));
  return out;
}

std::string row_attrs(const Video& video, int y) {
  std::string out;
  int x = 1;
  while (x <= kScreenColumns) {
    const uint8_t a = video.attr_at(x, y);
    // Twenty cells of 1F and then 4F give 1F*20, and x moves on to 21. The column test comes
    // first, so the run never reads past column 80.
    int run = 1;
    while (x + run <= kScreenColumns && video.attr_at(x + run, y) == a) ++run;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02X*%d", out.empty() ? "" : " ", a, run);
    out += buf;
    x += run;
  }
  return out;
}

std::string cells_text(const Video& video, int x, int y, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>(video.char_at(x + i, y));
  return out;
}

int shared_attr(const Video& video, int x, int y, int n) {
  // With n of 1 or less the first cell alone decides.
  const uint8_t first = video.attr_at(x, y);
  for (int i = 1; i < n; ++i)
    if (video.attr_at(x + i, y) != first) return -1;
  return first;
}

std::string dump_screen(const Video& video, int from_row, int to_row) {
  // Three blanks, the width of a row number and its bar, keep the ruler over the text.
  std::string out = "   ";
  for (int x = 1; x <= kScreenColumns; ++x)
    out += (x % 10 == 0) ? char('0' + x / 10 % 10) : (x % 5 == 0 ? '+' : '.');
  out += '\n';
  for (int y = from_row; y <= to_row; ++y) {
    char num[8];
    std::snprintf(num, sizeof num, "%2d|", y);
    out += num + row_text(video, y) + "| " + row_attrs(video, y) + '\n';
  }
  char cur[48];
  std::snprintf(cur, sizeof cur, "cursor (%d,%d)\n", video.cursor_x(), video.cursor_y());
  return out + cur;
}

}  // namespace tq::platform::sim
