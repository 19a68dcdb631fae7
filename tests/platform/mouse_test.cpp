#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/sim_rig.h"

namespace tq::platform {
namespace {

TEST(Mouse, CellMovesBecomeMickeysAtTheDriverRatio) {
  sim::SimRig rig;
  auto& mouse = rig.machine.mouse;
  ASSERT_TRUE(mouse.reset());
  rig.host.mouse_to(40, 12).mouse_to(43, 14).mouse_buttons(1);
  rig.machine.idle_wait();
  const MouseMotion first = mouse.motion();
  EXPECT_EQ(first.dx, 0) << "the first position after a reset only places the pointer";
  EXPECT_EQ(first.dy, 0);
  EXPECT_EQ(mouse.column(), 40);
  EXPECT_EQ(mouse.row(), 12);
  rig.machine.idle_wait();
  const MouseMotion second = mouse.motion();
  // Three columns at 8 mickeys each give 24, and two rows at 16 each give 32.
  EXPECT_EQ(second.dx, 24);
  EXPECT_EQ(second.dy, 32);
  EXPECT_EQ(mouse.motion().dx, 0) << "reading resets the counters";
  EXPECT_EQ(mouse.column(), 43);
  EXPECT_EQ(mouse.row(), 14);
  rig.machine.idle_wait();
  EXPECT_EQ(mouse.buttons(), 1);
  // A reset forgets where the pointer was: a program started after another
  // does not count the way from the centre to the pointer as motion.
  ASSERT_TRUE(mouse.reset());
  rig.host.mouse_to(8, 5);
  rig.machine.idle_wait();
  EXPECT_EQ(mouse.motion().dx, 0);
  EXPECT_EQ(mouse.column(), 8);
}

TEST(Mouse, RelativeMotionMovesThePointerToo) {
  sim::SimRig rig;
  auto& mouse = rig.machine.mouse;
  mouse.reset();
  rig.host.mouse_by(-16, 32);
  rig.machine.idle_wait();
  EXPECT_EQ(mouse.pixel_x(), 320 - 16);
  // Vertically two mickeys make one pixel, so 32 move the pointer 16; horizontally it is one to
  // one.
  EXPECT_EQ(mouse.pixel_y(), 96 + 16);
  const MouseMotion m = mouse.motion();
  EXPECT_EQ(m.dx, -16);
  EXPECT_EQ(m.dy, 32);
}

TEST(Mouse, EveryPressIsSeenHoweverFastItIsLetGo) {
  sim::SimRig rig;
  auto& mouse = rig.machine.mouse;
  ASSERT_TRUE(mouse.reset());
  // A click, then a double click of the right button, all before one read.
  rig.host.mouse_buttons(1).mouse_buttons(0).mouse_buttons(2).mouse_buttons(0).mouse_buttons(2)
      .mouse_buttons(0);
  rig.machine.speaker.delay(5);
  std::vector<int> seen;
  for (int read = 0; read < 7; ++read) seen.push_back(mouse.buttons());
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 2, 0, 2, 0, 0}));
  // A button held over several reports reads as held, once released as up.
  rig.host.mouse_buttons(1);
  rig.machine.speaker.delay(5);
  EXPECT_EQ(mouse.buttons(), 1);
  EXPECT_EQ(mouse.buttons(), 1);
  // A reset forgets presses not yet read.
  rig.host.mouse_buttons(0).mouse_buttons(4);
  rig.machine.speaker.delay(5);
  ASSERT_TRUE(mouse.reset());
  EXPECT_EQ(mouse.buttons(), 0);
}

TEST(Mouse, AbsentDriverAndShowHideCounter) {
  sim::SimRig rig;
  rig.host.set_mouse_available(false);
  // The show and hide count works even when the reset finds no driver.
  EXPECT_FALSE(rig.machine.mouse.reset());
  rig.machine.mouse.show();
  EXPECT_TRUE(rig.machine.mouse.pointer_visible());
  rig.machine.mouse.hide();
  rig.machine.mouse.hide();
  rig.machine.mouse.show();
  EXPECT_FALSE(rig.machine.mouse.pointer_visible()) << "two hides need two shows";
}

}  // namespace
}  // namespace tq::platform
