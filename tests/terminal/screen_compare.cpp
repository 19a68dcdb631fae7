/*
 * Converts a video-memory cell to the terminal cell that should appear for it, and compares cells
 * by what a person sees. screen_differences scans row by row from (1,1), converts each image cell
 * and hands it to same_look with the emulator's cell. Both sides go through the same reduction
 * there, so a blank and a full block can match.
 */
#include "screen_compare.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/terminal/colours.h"

namespace tq::testing {

using platform::terminal::Cell;
using platform::terminal::ScreenImage;

VtCell expected_cell(Cell cell) {
  const auto pen = platform::terminal::pen_of_attr(cell.attr);
  VtCell v;
  v.ch = platform::cp437_to_unicode(cell.ch);
  // A pen colour of 8 or more gets 8 added; the background gets no such addition.
  v.fg = platform::terminal::terminal_colour(pen.fg) + (pen.fg >= 8 ? 8 : 0);
  v.bg = platform::terminal::terminal_colour(pen.bg);
  v.blink = pen.blink;
  return v;
}

namespace {

// A solid cell as the character 0 in its colour.
VtCell look_of(VtCell c) {
  if (c.blink || c.underline || c.reverse) return c;
  // The shared -2 leaves only the colour to differ: a space on 4 and a block in 4 both become {0,
  // 4, -2}.
  if (c.ch == U' ') return VtCell{0, c.bg, -2};
  if (c.ch == U'\u2588') return VtCell{0, c.fg, -2};
  return c;
}

}  // namespace

bool same_look(const VtCell& a, const VtCell& b) {
  const VtCell x = look_of(a), y = look_of(b);
  return x.ch == y.ch && x.fg == y.fg && x.bg == y.bg && x.blink == y.blink;
}

namespace {
std::string describe(const VtCell& c) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "U+%04X fg %d bg %d blink %d", static_cast<unsigned>(c.ch), c.fg,
                c.bg, c.blink ? 1 : 0);
  return buf;
}
}  // namespace

std::string screen_differences(const VtScreen& vt, const ScreenImage& image, int rows) {
  std::string out;
  int count = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= platform::kScreenColumns; ++column) {
      const VtCell want = expected_cell(image.at(column, row));
      const VtCell got = vt.cell(column, row);
      if (same_look(want, got)) continue;
      // Counting goes on past ten, so 12 differences give ten lines and "12 cells differ".
      if (++count <= 10)
        out += "(" + std::to_string(column) + "," + std::to_string(row) + ") want " +
               describe(want) + ", got " + describe(got) + "\n";
    }
  }
  if (count > 10) out += std::to_string(count) + " cells differ\n";
  return out;
}

}  // namespace tq::testing
