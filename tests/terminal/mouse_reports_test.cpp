#include "platform/terminal/mouse_reports.h"

#include <gtest/gtest.h>

namespace tq::platform::terminal {
namespace {

using Action = MouseReport::Action;

TEST(ButtonTracker, PressesAndReleasesMakeTheDriversMask) {
  struct Step {
    MouseReport report;
    std::optional<uint8_t> change;  // what the driver is told, if anything
  };
  const std::vector<Step> steps{
      {{Action::motion, 0, 5, 5}, std::nullopt}, {{Action::press, 0, 5, 5}, 0x01},
      {{Action::motion, 0, 6, 5}, std::nullopt},  // a drag changes no button
      {{Action::press, 2, 6, 5}, 0x03},           // right is bit 1
      {{Action::press, 1, 6, 5}, 0x07},           // middle is bit 2
      {{Action::release, 0, 6, 5}, 0x06},        {{Action::release, 0, 6, 5}, std::nullopt},
      {{Action::wheel, 0, 6, 5}, std::nullopt},  {{Action::release_all, 0, 6, 5}, 0x00},
  };
  ButtonTracker tracker;
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(tracker.apply(steps[i].report), steps[i].change) << "step " << i;
}

TEST(MouseReports, TheWheelSaysWhichWay) {
  struct Case {
    const char* params;
    uint8_t button;  // 0 away from the user, 1 towards, 2 and 3 sideways
  };
  for (const Case& c : {Case{"64;10;5", 0}, Case{"65;10;5", 1}, Case{"66;10;5", 2},
                        Case{"69;10;5", 1}}) {  // with Shift
    const auto r = parse_sgr_report(c.params, 'M');
    ASSERT_TRUE(r.has_value()) << c.params;
    EXPECT_EQ(r->action, Action::wheel) << c.params;
    EXPECT_EQ(r->button, c.button) << c.params;
    EXPECT_EQ(r->column, 10);
  }
}

}  // namespace
}  // namespace tq::platform::terminal
