/*
 * Runs run_screens with small callbacks in the place of real screens. A callback that throws a
 * Transition is left, and the loop then calls it again with the thrown target; a plain return ends
 * the loop. LineInput is one source of such throws, since Escape makes input_line throw the
 * escape_target of its variant.
 */
#include "common/transition.h"

#include <gtest/gtest.h>

#include "common/line_input.h"
#include "platform/sim/sim_rig.h"

namespace tq::common {
namespace {

// A menu screen whose only content is a field; Escape leads back to it. The
// screen is drawn afresh every time, at the same depth of the stack.
TEST(Transition, EscapingAScreenAHundredThousandTimesNeverGrowsTheStack) {
  constexpr int kEscapes = 100000;
  platform::sim::SimRig rig;
  TextScreen screen(rig.machine, kMenuToolkit);
  LineInput input(screen, kMenuLineInput);
  for (int n = 0; n < kEscapes; ++n) rig.host.press("Escape");

  int draws = 0, depth = 0, deepest = 0;
  const bool ran_out = rig.run([&] {
    run_screens(kHomeScreen, [&](int target) {
      // The destructor counts down even when input_line leaves by a throw. Were the next screen
      // called from inside the last one, deepest would reach 2.
      struct Depth {
        int& d;
        explicit Depth(int& d) : d(d) { ++d; }
        ~Depth() { --d; }
      } guard(depth);
      deepest = std::max(deepest, depth);
      ASSERT_EQ(target, kHomeScreen);
      ++draws;
      rig.machine.console.gotoxy(7, 13);
      input.input_line(66, true, Echo::masked);
    });
  });
  EXPECT_TRUE(ran_out) << "the script ends while the last screen waits";
  // Each press ends one drawing and brings on the next, so 100000 presses give 100001.
  EXPECT_EQ(draws, kEscapes + 1);
  EXPECT_EQ(deepest, 1);
}

TEST(Transition, TheTopLoopDrawsTheTargetAndEndsWhenAScreenReturns) {
  std::vector<int> drawn;
  run_screens(3, [&](int target) {
    drawn.push_back(target);
    if (target == 3) throw Transition{5};
    if (target == 5) throw Transition{kHomeScreen};
  });
  EXPECT_EQ(drawn, (std::vector<int>{3, 5, kHomeScreen}));
}

TEST(Transition, EscapeThrowsTheVariantsTarget) {
  platform::sim::SimRig rig;
  TextScreen screen(rig.machine, kBrowseToolkit);
  LineInputVariant variant = kBrowseLineInput;
  variant.escape_target = 7;
  LineInput input(screen, variant);
  rig.host.press("Escape");
  try {
    input.input_line(78, false, Echo::plain);
    FAIL() << "Escape returned";
  } catch (const Transition& t) {
    EXPECT_EQ(t.target, 7);
  }
}

}  // namespace
}  // namespace tq::common
