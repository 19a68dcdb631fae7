// The mouse report parsers over any bytes, and the reports through the
// button tracker into the mouse driver, as the terminal host hands them on.
// A report is on a cell (1-based) with a button a PC mouse has; the three
// dialects agree on what they can all say, and a report written again in
// SGR form reads back the same. The tracker's mask holds only the driver's
// three button bits and follows the presses and releases; the driver keeps
// the pointer inside the 80x25 screen however far off the terminal reports.
//
// Input: reports one after another, each ended by its final byte 'M' or 'm';
// one that starts with '<' is SGR, any other urxvt ('M'), and three bytes
// ended by 'm' are also taken as the three bytes of an X10 report.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/host.h"
#include "platform/mouse.h"
#include "platform/terminal/mouse_reports.h"

using tq::platform::Mouse;
using tq::platform::terminal::ButtonTracker;
using tq::platform::terminal::MouseReport;
using Action = MouseReport::Action;

namespace {

// The driver only stores its host; nothing here is ever asked of it.
class NoHost final : public tq::platform::Host {
 public:
  void attach(tq::platform::InputSink&) override {}
  void poll_input() override {}
  void wait(int64_t, tq::platform::WaitFor) override {}
  int64_t monotonic_ms() override { return 0; }
  tq::platform::WallTime wall_time() override { return {}; }
  void sound_on(int) override {}
  void sound_off() override {}
  bool mouse_available() override { return true; }
  void stderr_text(std::string_view) override {}
};

void check_report(const MouseReport& r) {
  TQ_FUZZ_CHECK(r.column >= 1 && r.row >= 1);
  TQ_FUZZ_CHECK(r.button <= (r.action == Action::wheel ? 3 : 2));
  if (r.action != Action::press && r.action != Action::release && r.action != Action::wheel)
    TQ_FUZZ_CHECK(r.button == 0);
}

// The report in SGR form: CSI < b ; column ; row, 'M' or 'm'.
std::optional<MouseReport> sgr_again(const MouseReport& r) {
  int b = r.button;
  if (r.action == Action::release_all) b = 3;
  if (r.action == Action::motion) b = 32 + 3;
  if (r.action == Action::wheel) b = 64 + r.button;
  const std::string params =
      std::to_string(b) + ";" + std::to_string(r.column) + ";" + std::to_string(r.row);
  return tq::platform::terminal::parse_sgr_report(params, r.action == Action::release ? 'm' : 'M');
}

// The X10 bytes as the other two dialects write the same report.
void check_dialects_agree(uint8_t b, uint8_t column, uint8_t row) {
  using namespace tq::platform::terminal;
  const auto x10 = parse_x10_report(b, column, row);
  if (!x10) return;
  const std::string numbers = ";" + std::to_string(column - 32) + ";" + std::to_string(row - 32);
  TQ_FUZZ_CHECK(parse_urxvt_report(std::to_string(b) + numbers) == x10);
  TQ_FUZZ_CHECK(parse_sgr_report(std::to_string(b - 32) + numbers, 'M') == x10);
}

std::vector<MouseReport> parse_all(std::string_view text) {
  using namespace tq::platform::terminal;
  std::vector<MouseReport> reports;
  const auto take = [&](std::optional<MouseReport> r) {
    if (!r) return;
    check_report(*r);
    TQ_FUZZ_CHECK(sgr_again(*r) == r);
    reports.push_back(*r);
  };
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char final_byte = text[i];
    if (final_byte != 'M' && final_byte != 'm') continue;
    const std::string_view params = text.substr(start, i - start);
    start = i + 1;
    if (!params.empty() && params.front() == '<') {
      take(parse_sgr_report(params.substr(1), final_byte));
    } else if (final_byte == 'M') {
      take(parse_urxvt_report(params));
    } else if (params.size() == 3) {
      const auto byte = [&](size_t k) { return static_cast<uint8_t>(params[k]); };
      check_dialects_agree(byte(0), byte(1), byte(2));
      take(parse_x10_report(byte(0), byte(1), byte(2)));
    }
  }
  return reports;
}

// The driver's bit of a report's button: left, middle, right.
uint8_t driver_bit(uint8_t button) {
  return button == 0 ? 0x01 : button == 1 ? 0x04 : 0x02;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto reports = parse_all(std::string_view(reinterpret_cast<const char*>(data), size));

  NoHost host;
  Mouse mouse(host);
  ButtonTracker tracker;
  for (const MouseReport& r : reports) {
    const uint8_t before = tracker.mask();
    const auto change = tracker.apply(r);
    const uint8_t mask = tracker.mask();
    TQ_FUZZ_CHECK((mask & ~0x07) == 0);
    TQ_FUZZ_CHECK(change ? *change == mask && mask != before : mask == before);
    if (r.action == Action::press) TQ_FUZZ_CHECK(mask == (before | driver_bit(r.button)));
    if (r.action == Action::release) TQ_FUZZ_CHECK(mask == (before & ~driver_bit(r.button)));
    if (r.action == Action::release_all) TQ_FUZZ_CHECK(mask == 0);

    mouse.feed_position(r.column, r.row);
    if (change) mouse.feed_buttons(*change);
    TQ_FUZZ_CHECK(mouse.column() >= 1 && mouse.column() <= 80);
    TQ_FUZZ_CHECK(mouse.row() >= 1 && mouse.row() <= 25);
    TQ_FUZZ_CHECK(mouse.pixel_x() >= 0 && mouse.pixel_x() <= 639);
    TQ_FUZZ_CHECK(mouse.pixel_y() >= 0 && mouse.pixel_y() <= 199);
    TQ_FUZZ_CHECK(mouse.buttons() == mask);
  }
  return 0;
}
