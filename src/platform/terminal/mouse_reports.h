// xterm mouse reports and the button state the mouse driver keeps.
//
// The terminal reports every motion (mode 1003) in SGR coordinates (mode
// 1006): CSI < b ; column ; row M for a press or a motion, ... m for a
// release. Terminals without SGR send the older X10 form, CSI M and three
// bytes of 32 + value, or urxvt's CSI b ; column ; row M.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tq::platform::terminal {

struct MouseReport {
  enum class Action : uint8_t {
    press,
    release,      // of `button`
    release_all,  // X10: "a button went up", which one is not said
    motion,       // with or without buttons held: position only
    wheel,        // `button` 0 away from the user, 1 towards, 2 and 3 sideways
  };
  Action action = Action::motion;
  uint8_t button = 0;  // 0 left, 1 middle, 2 right
  int column = 1;      // 1-based terminal cell
  int row = 1;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// Pre: "\x1b[<" has been read; `params` is what followed up to the final
// byte, `final_byte` 'M' or 'm'. Nothing for a broken report.
std::optional<MouseReport> parse_sgr_report(std::string_view params, char final_byte);
// Pre: "\x1b[" has been read and `params` ended with 'M' (urxvt form).
std::optional<MouseReport> parse_urxvt_report(std::string_view params);
// Pre: "\x1b[M" has been read; the three bytes that followed.
std::optional<MouseReport> parse_x10_report(uint8_t b, uint8_t column, uint8_t row);

// The mouse driver's button status: bit 0 left, bit 1 right, bit 2 middle.
class ButtonTracker {
 public:
  // The status after the report; nothing when the report does not change it.
  std::optional<uint8_t> apply(const MouseReport& report);
  uint8_t mask() const { return mask_; }
  void clear() { mask_ = 0; }

 private:
  uint8_t mask_ = 0;
};

}  // namespace tq::platform::terminal
