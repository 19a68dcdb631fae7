// Comparing what the emulator shows with the screen the host was asked for.
#pragma once

#include <string>

#include "platform/terminal/screen_image.h"
#include "vterm_screen.h"

namespace tq::testing {

// What a cell of the video memory looks like on the terminal.
VtCell expected_cell(platform::terminal::Cell cell);

// The cells of the 80x25 screen that differ, listed as
// "(column,row) want 'A' fg 15 bg 1 blink 0, got ..." (at most ten lines and a
// count); empty when the emulator shows exactly `image`. Only the first
// `rows` rows are compared (a terminal of 24 rows shows 24).
std::string screen_differences(const VtScreen& vt, const platform::terminal::ScreenImage& image,
                               int rows = platform::kScreenRows);

}  // namespace tq::testing
