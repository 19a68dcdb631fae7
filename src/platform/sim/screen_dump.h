// Reading the screen back for assertions.
#pragma once

#include <string>

#include "platform/video.h"

namespace tq::platform::sim {

// The 80 character bytes of a row as they are (0 stays 0).
std::string row_bytes(const Video& video, int y);
// The row's text as a person reads it: CP437 glyphs in UTF-8, 0 as a space.
std::string row_text(const Video& video, int y);
// The attributes of a row as compact runs: "1F*20 4F*17 1F*43".
std::string row_attrs(const Video& video, int y);
// `n` character bytes from (x, y), as they are.
std::string cells_text(const Video& video, int x, int y, int n);
// The attribute that `n` cells from (x, y) all share, else -1.
int shared_attr(const Video& video, int x, int y, int n);
// Rows from..to, each as "NN|text| attrs", with a column ruler on top: what a
// failing test prints.
std::string dump_screen(const Video& video, int from_row = 1, int to_row = 25);

}  // namespace tq::platform::sim
