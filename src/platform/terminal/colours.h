// DOS text attributes as terminal colours.
//
// The PC numbers its eight colours blue-first (0 black, 1 blue, 2 green,
// 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey); terminals number them
// red-first. Foregrounds 8-15 are the bright versions, backgrounds are 0-7,
// and bit 7 of the attribute blinks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/display.h"

namespace tq::platform::terminal {

// How a terminal shows the bright foregrounds 8-15.
enum class ColourMode {
  sixteen,      // SGR 90-97
  bold_bright,  // SGR 1 with 30-37, for terminals of eight colours
  mono,         // no colours: reverse, bold and underline (see MonoStyle)
};

// What an attribute asks of the terminal's pen.
struct Pen {
  uint8_t fg = 7;  // DOS colour 0-15
  // DOS colour 0-7; 8-15 (SGR 100-107) only for the blank of a solid cell
  // on a terminal of sixteen colours: attributes have no bright background.
  uint8_t bg = 0;
  bool blink = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

Pen pen_of_attr(uint8_t attr);

// A pen on a terminal without colours: as its attribute looks on a
// monochrome display (platform/display.h).
using platform::MonoStyle;
MonoStyle mono_style(const Pen& pen);

// The terminal's number (0-7) of a DOS colour (its low three bits).
int terminal_colour(int dos_colour);

// Appends the SGR sequence that changes the terminal's pen from `from` to
// `to`, carrying only the fields that differ; nothing when they are equal.
// An unknown `from` resets the pen and sets every field.
void append_sgr(std::string& out, const std::optional<Pen>& from, const Pen& to, ColourMode mode);

}  // namespace tq::platform::terminal
