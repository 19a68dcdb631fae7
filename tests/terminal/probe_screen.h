// The terminal probe's screen, drawn by the probe and by the tests that
// check what the terminal shows of it.
#pragma once

#include <string>

#include "platform/video.h"

namespace tq::testing {

inline constexpr int kReadyRow = 7;   // "READY" once the probe runs
inline constexpr int kKeyRow = 10;    // the last key read and how many so far
inline constexpr int kMouseRow = 12;  // motion counters summed, button status
inline constexpr int kChildRow = 20;  // what a child program wrote
inline constexpr int kAfterChildRow = 21;

// The known screen: a title, every character byte 0-255 each in the
// attribute of the same number (all colours, bright and blinking), READY.
void draw_probe_screen(platform::Video& video);

std::string key_line(int count, int code);
std::string mouse_line(long dx, long dy, int buttons);
// Writes a line of text at column 1 in attribute 07h, blanking the rest.
void write_line(platform::Video& video, int row, const std::string& text);

}  // namespace tq::testing
