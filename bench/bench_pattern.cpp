/*
 * Writes characters and attributes cell by cell into the Video it is given and keeps no state of
 * its own. The first frame is painted back to front (stripes, blank box, border, titles), so later
 * layers overwrite earlier ones. The bar then changes attributes alone over the first title, so it
 * relies on the frame having been drawn before.
 */
#include "bench_pattern.h"

#include <array>
#include <string_view>

namespace tq::bench {
namespace {
constexpr int kLeft = 5, kTop = 4, kRight = 75, kBottom = 21;  // 71 x 18
constexpr uint8_t kStripeOdd = 0x09, kStripeEven = 0x01;       // light blue, blue
constexpr std::array<std::string_view, 8> kTitles{
    "Word Processor   ", "Spreadsheet      ", "Database         ", "Communications   ",
    "Games            ", "Utilities        ", "DOS Shell        ", "Special Program  "};
}  // namespace

void draw_first_frame(platform::Video& video) {
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) video.set_cell(x, y, 0xDB, x % 2 ? kStripeOdd : kStripeEven);
  for (int y = kTop; y <= kBottom; ++y)
    for (int x = kLeft; x <= kRight; ++x) video.set_cell(x, y, 0, kBoxAttr);
  for (int x = kLeft + 1; x < kRight; ++x) {
    video.set_cell(x, kTop, 0xCD, kBoxAttr);
    video.set_cell(x, kBottom, 0xCD, kBoxAttr);
  }
  for (int y = kTop + 1; y < kBottom; ++y) {
    video.set_cell(kLeft, y, 0xBA, kBoxAttr);
    video.set_cell(kRight, y, 0xBA, kBoxAttr);
  }
  video.set_cell(kLeft, kTop, 0xC9, kBoxAttr);
  video.set_cell(kLeft, kBottom, 0xC8, kBoxAttr);
  video.set_cell(kRight, kTop, 0xBB, kBoxAttr);
  video.set_cell(kRight, kBottom, 0xBC, kBoxAttr);
  for (size_t i = 0; i < kTitles.size(); ++i) {
    // Four titles to a row, 17 columns apart, rows two lines apart: i = 5 starts at column 9 + 1 *
    // 17 = 26, row 7 + 1 * 2 = 9.
    int x = kBarColumn + static_cast<int>(i % 4) * 17;
    const int y = kBarRow + static_cast<int>(i / 4) * 2;
    for (char c : kTitles[i]) video.set_cell(x++, y, static_cast<uint8_t>(c), kBoxAttr);
  }
}

void set_bar(platform::Video& video, uint8_t attr) {
  for (int x = kBarColumn; x < kBarColumn + kBarWidth; ++x) video.set_attr(x, kBarRow, attr);
}

}  // namespace tq::bench
