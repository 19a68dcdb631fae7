/*
 * Reduces attributes to the few looks a screen without colours can show, and finds a substitute
 * when two would merge. set_apart tests its candidates through looks_alike, which there compares
 * mono_style results.
 */
#include "platform/display.h"

#include <algorithm>
#include <array>

namespace tq::platform {
namespace {

constexpr uint8_t kBackground = 0x70, kForeground = 0x0F, kBright = 0x08, kBlink = 0x80;
constexpr uint8_t kOnBlue = 0x10, kOnLightGrey = 0x70, kBlueOnBlack = 0x01;

}  // namespace

// Attributes 0x1F and 0x0F both give bold alone, since neither a blue nor a black background
// counts as reverse.
MonoStyle mono_style(uint8_t attr) {
  const int fg = attr & kForeground, bg = (attr & kBackground) >> 4;
  constexpr int kBlack = 0, kBlue = 1;
  return MonoStyle{bg != kBlack && bg != kBlue, fg >= 8, (fg & 7) == kBlue && bg == kBlack,
                   (attr & kBlink) != 0};
}

bool looks_alike(Display display, uint8_t a, uint8_t b) {
  if (display == Display::colour) return a == b;
  return mono_style(a) == mono_style(b);
}

uint8_t set_apart(Display display, uint8_t attr, std::span<const uint8_t> others) {
  // Entries equal to attr are skipped, so on a colour display nothing clashes and attr comes back
  // unchanged.
  auto alike = [&](uint8_t candidate) {
    return std::any_of(others.begin(), others.end(), [&](uint8_t other) {
      return other != attr && looks_alike(display, candidate, other);
    });
  };
  if (!alike(attr)) return attr;
  // The foreground and blink stay; the background turns over between a
  // dark one and a light one, or becomes black under blue.
  const auto on = [&](uint8_t background) {
    return static_cast<uint8_t>((attr & (kBlink | kForeground)) | background);
  };
  const uint8_t flipped = on(mono_style(attr).reverse ? kOnBlue : kOnLightGrey);
  const auto underlined = static_cast<uint8_t>((attr & (kBlink | kBright)) | kBlueOnBlack);
  const std::array<uint8_t, 3> choices{flipped, underlined, on(kOnBlue)};
  for (const uint8_t c : choices)
    if (!alike(c)) return c;
  // Reached only when three or more others take up the possible looks; the result then still
  // resembles one of them.
  return flipped;
}

}  // namespace tq::platform
