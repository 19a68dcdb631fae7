// Comparing what the emulator shows with the screen the host was asked for.
#pragma once

#include <string>

#include "platform/terminal/screen_image.h"
#include "vterm_screen.h"

namespace tq::testing {

// What a cell of the video memory looks like on the terminal.
VtCell expected_cell(platform::terminal::Cell cell);

// Whether two cells show a person the same picture: a blank on background X
// and a full block in colour X are one solid cell of colour X (unless they
// blink or are underlined); any other cell is its character and colours.
bool same_look(const VtCell& a, const VtCell& b);

// The cells of the 80x25 screen that look different (same_look), listed as
// "(column,row) want 'A' fg 15 bg 1 blink 0, got ..." (at most ten lines and a
// count); empty when the emulator shows exactly `image`. Only the first
// `rows` rows are compared (a terminal of 24 rows shows 24).
std::string screen_differences(const VtScreen& vt, const platform::terminal::ScreenImage& image,
                               int rows = platform::kScreenRows);

}  // namespace tq::testing
