#include "platform/terminal/mono_contrast.h"

#include <array>
#include <vector>

#include "platform/terminal/colours.h"

namespace tq::platform::terminal {
namespace {

struct Run {
  int start;  // column, 1-based
  int length;
  uint8_t attr;
};

std::vector<Run> runs_of(const ScreenImage& image, int row) {
  std::vector<Run> runs;
  for (int x = 1; x <= kScreenColumns; ++x) {
    const uint8_t attr = image.at(x, row).attr;
    if (!runs.empty() && runs.back().attr == attr)
      ++runs.back().length;
    else
      runs.push_back(Run{x, 1, attr});
  }
  return runs;
}

// The same foreground brightness and blink on a background that is
// reversed or not, as the other; where that looks like a neighbour, the
// underline of blue on black instead.
uint8_t set_apart(uint8_t attr, const MonoStyle& left, const MonoStyle& right) {
  constexpr uint8_t kBlue = 0x10, kLightGrey = 0x70, kBlueOnBlack = 0x01;
  const bool reversed = mono_style(pen_of_attr(attr)).reverse;
  const auto flipped = static_cast<uint8_t>((attr & 0x8F) | (reversed ? kBlue : kLightGrey));
  const MonoStyle f = mono_style(pen_of_attr(flipped));
  if (f != left && f != right) return flipped;
  return static_cast<uint8_t>((attr & 0x88) | kBlueOnBlack);
}

}  // namespace

void set_apart_in_mono(ScreenImage& image) {
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::vector<Run> runs = runs_of(image, row);
    std::array<int, 8> of_background{};
    for (const Run& r : runs) of_background[pen_of_attr(r.attr).bg] += r.length;
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
      if (runs[i].length < 2) continue;
      const Pen bar = pen_of_attr(runs[i].attr);
      const MonoStyle looks = mono_style(bar);
      // A neighbour of another, commoner background that looks the same.
      auto alike = [&](const Run& side) {
        const Pen p = pen_of_attr(side.attr);
        return p.bg != bar.bg && mono_style(p) == looks &&
               of_background[bar.bg] < of_background[p.bg];
      };
      if (!alike(runs[i - 1]) && !alike(runs[i + 1])) continue;
      const uint8_t attr = set_apart(runs[i].attr, mono_style(pen_of_attr(runs[i - 1].attr)),
                                     mono_style(pen_of_attr(runs[i + 1].attr)));
      for (int x = runs[i].start; x < runs[i].start + runs[i].length; ++x)
        image.at(x, row).attr = attr;
    }
  }
}

}  // namespace tq::platform::terminal
