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

}  // namespace
}  // namespace tq::platform::terminal
