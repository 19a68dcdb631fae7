/*
 * Decodes three forms of mouse report into one MouseReport and folds those into a button mask.
 * Each parser undoes its form's offsets and hands plain numbers to decode(), which checks them and
 * picks the action. ButtonTracker then takes the reports in order, since its mask is the sum of
 * the presses and releases before.
 */
#include "platform/terminal/mouse_reports.h"

#include <array>
#include <charconv>

namespace tq::platform::terminal {
namespace {

constexpr int kMotionBit = 32;
constexpr int kWheelBit = 64;
constexpr int kExtraButtonsBit = 128;  // buttons 8-11: not a PC mouse's
constexpr int kNoButton = 3;

// Button number of the report (0 left, 1 middle, 2 right) to the driver's bit.
constexpr std::array<uint8_t, 3> kDriverBit{0x01, 0x04, 0x02};

// Exactly three decimal numbers separated by ';'.
std::optional<std::array<int, 3>> three_numbers(std::string_view text) {
  std::array<int, 3> values{};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (p == end || *p != ';') return std::nullopt;
      ++p;
    }
    // from_chars would take a minus sign; this test refuses it, and an empty field as in "0;;5".
    if (p == end || *p < '0' || *p > '9') return std::nullopt;
    auto [next, ec] = std::from_chars(p, end, values[i]);
    // A number too large for an int ends here.
    if (ec != std::errc()) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  return values;
}

std::optional<MouseReport> decode(int b, int column, int row, bool release) {
  if (column < 1 || row < 1 || b < 0) return std::nullopt;
  if (b & kExtraButtonsBit) return std::nullopt;
  MouseReport r;
  r.column = column;
  r.row = row;
  const int button = b & 3;
  // The order of the tests matters: b = 35 has both low bits set, yet is a motion and not a
  // release of all buttons.
  if (b & kWheelBit) {
    r.action = MouseReport::Action::wheel;
    r.button = static_cast<uint8_t>(button);
  } else if (b & kMotionBit) {
    r.action = MouseReport::Action::motion;
  } else if (button == kNoButton) {
    r.action = MouseReport::Action::release_all;
  } else {
    r.action = release ? MouseReport::Action::release : MouseReport::Action::press;
    r.button = static_cast<uint8_t>(button);
  }
  return r;
}

}  // namespace

std::optional<MouseReport> parse_sgr_report(std::string_view params, char final_byte) {
  if (final_byte != 'M' && final_byte != 'm') return std::nullopt;
  const auto v = three_numbers(params);
  if (!v) return std::nullopt;
  return decode((*v)[0], (*v)[1], (*v)[2], final_byte == 'm');
}

std::optional<MouseReport> parse_urxvt_report(std::string_view params) {
  const auto v = three_numbers(params);
  if (!v) return std::nullopt;
  // Only the button value carries the 32: "32;10;5" is a left press at column 10, row 5. A value
  // below 32 turns negative and decode() refuses it.
  return decode((*v)[0] - 32, (*v)[1], (*v)[2], false);
}

std::optional<MouseReport> parse_x10_report(uint8_t b, uint8_t column, uint8_t row) {
  if (b < 32 || column < 33 || row < 33) return std::nullopt;
  return decode(b - 32, column - 32, row - 32, false);
}

std::optional<uint8_t> ButtonTracker::apply(const MouseReport& report) {
  uint8_t mask = mask_;
  switch (report.action) {
    case MouseReport::Action::press:
      mask |= kDriverBit[report.button];
      break;
    case MouseReport::Action::release:
      mask &= static_cast<uint8_t>(~kDriverBit[report.button]);
      break;
    case MouseReport::Action::release_all:
      mask = 0;
      break;
    case MouseReport::Action::motion:
    case MouseReport::Action::wheel:
      break;
  }
  // A repeated press, a motion or a wheel step leaves the mask equal, so the caller hears nothing.
  if (mask == mask_) return std::nullopt;
  mask_ = mask;
  return mask;
}

}  // namespace tq::platform::terminal
