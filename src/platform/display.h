// What the screen the machine shows can tell apart.
//
// On the PC a program learnt from the BIOS whether a colour or a monochrome
// adapter was fitted; here the screen is the terminal. One with colours shows
// every attribute as it is; one without shows each only as reverse video,
// bold, underline and blink (MonoStyle), so attributes that differ in colour
// alone look alike there. A program that draws in colours the user chose asks
// the display whether two of them would look the same.
#pragma once

#include <cstdint>
#include <span>

namespace tq::platform {

enum class Display { colour, monochrome };

// An attribute on a display without colours. What the screens set apart by
// colour stays apart: a light background (the highlight, the input fields,
// the bars and shadows; anything but black and blue) is reverse video, a
// bright foreground is bold, blue on black is underlined as on the
// monochrome adapter, and blink stays.
struct MonoStyle {
  bool reverse = false;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  friend bool operator==(const MonoStyle&, const MonoStyle&) = default;
};
MonoStyle mono_style(uint8_t attr);

// Whether cells in the attributes `a` and `b` look the same on `display`.
bool looks_alike(Display display, uint8_t a, uint8_t b);

// `attr`, unless it looks on `display` like one of `others` that is another
// attribute: then the attribute of the same foreground brightness and blink
// that looks like none of them, reverse video turned over where that serves,
// else underlined (as blue on black), else plain. Only a display without
// colours ever changes an attribute; with at most two others one always
// serves.
uint8_t set_apart(Display display, uint8_t attr, std::span<const uint8_t> others);

}  // namespace tq::platform
