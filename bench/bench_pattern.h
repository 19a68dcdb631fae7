// The screens the terminal measurements draw, shared by the program that
// draws them and the bench that checks the terminal shows them.
#pragma once

#include "platform/video.h"

namespace tq::bench {

// The first frame: vertical stripes of full blocks (DBh) in two colours with
// a framed 71x18 box in the middle holding a few 17-cell titles.
void draw_first_frame(platform::Video& video);

// The highlight bar: the 17 cells of the first title.
inline constexpr int kBarColumn = 9, kBarRow = 7, kBarWidth = 17;
inline constexpr uint8_t kBoxAttr = 0x1F, kBarAttr = 0x70;
void set_bar(platform::Video& video, uint8_t attr);

// Where the program reports its CPU time when asked ("CPU <microseconds>").
inline constexpr int kReportRow = 25;

}  // namespace tq::bench
