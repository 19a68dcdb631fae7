/*
 * Checks the simulated clock and speaker, which run on one virtual time that a delay or a tone
 * moves on by its own length. The tests fix a wall start, spend time through the speaker, then
 * read it back through the clock or the host. Setting the clock stores an offset in the shared
 * state, so the result carries over to another machine built on that state.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_rig.h"

namespace tq::platform {
namespace {

TEST(Clock, ReadsTheVirtualWallClock) {
  sim::SimRig rig;
  rig.host.set_wall_start(2026, 12, 20, 10, 15, 50);
  // 1500 ms after 10:15:50 is 10:15:51.50, which checks the carry into seconds and the hundredths
  // together.
  rig.machine.speaker.delay(1500);
  const TimeOfDay t = rig.machine.clock.time_of_day();
  EXPECT_EQ(t.hour, 10);
  EXPECT_EQ(t.minute, 15);
  EXPECT_EQ(t.second, 51);
  EXPECT_EQ(t.hundredths, 50);
  const Date d = rig.machine.clock.date();
  EXPECT_EQ(d.year, 2026);
  EXPECT_EQ(d.month, 12);
  EXPECT_EQ(d.day, 20);
  EXPECT_EQ(d.weekday, 0) << "a Sunday";
}

TEST(Clock, SettingMovesTheSharedOffsetNotTheHost) {
  sim::SimRig rig;
  rig.host.set_wall_start(2026, 12, 20, 23, 59, 0);
  ASSERT_TRUE(rig.machine.clock.set_time({0, 0, 30, 0}));
  EXPECT_EQ(rig.machine.clock.time_of_day().second, 30);
  EXPECT_EQ(rig.machine.clock.date().day, 20) << "setting the time keeps the date";
  // From 23:59:00 back to 00:00:30 is 23 h 58 min 30 s, or 86310 seconds, held as negative
  // milliseconds.
  EXPECT_EQ(rig.state.clock_offset_ms, -(23 * 3600 + 58 * 60 + 30) * 1000LL);
  ASSERT_TRUE(rig.machine.clock.set_date({2027, 2, 28, 0}));
  EXPECT_EQ(rig.machine.clock.date().month, 2);
  EXPECT_EQ(rig.machine.clock.time_of_day().second, 30);
  EXPECT_FALSE(rig.machine.clock.set_date({2027, 2, 29, 0}));
  EXPECT_FALSE(rig.machine.clock.set_time({24, 0, 0, 0}));
  // A second machine over the same state, as a child program, sees it.
  sim::SimHost other;
  // The offset is relative to the host's own time, so the second host needs the same wall start.
  other.set_wall_start(2026, 12, 20, 23, 59, 0);
  Machine child(other, rig.state);
  EXPECT_EQ(child.clock.date().year, 2027);
}

TEST(Clock, NextSecondIsWhatIsLeftOfThisOne) {
  sim::SimRig rig;
  rig.machine.speaker.delay(300);
  EXPECT_EQ(rig.machine.clock.ms_to_next_second(), 700);
}

TEST(Speaker, TonesAreRecordedAndTakeTheirTime) {
  sim::SimRig rig;
  rig.machine.speaker.tone(60, 200);
  rig.machine.speaker.delay(100);
  rig.machine.speaker.tone(300, 400);
  ASSERT_EQ(rig.host.tones().size(), 2u);
  EXPECT_EQ(rig.host.tones()[0], (sim::ToneRecord{60, 200, 0}));
  // The second tone starts at 300: 200 ms of the first tone plus the delay.
  EXPECT_EQ(rig.host.tones()[1], (sim::ToneRecord{300, 400, 300}));
  EXPECT_EQ(rig.host.now_ms(), 700);
}

TEST(Speaker, KeysTypedDuringADelayWaitInTheBuffer) {
  sim::SimRig rig;
  rig.host.pause_ms(50).type("ab");
  rig.machine.speaker.delay(100);
  EXPECT_EQ(rig.host.now_ms(), 100);
  EXPECT_EQ(rig.machine.keyboard.buffered(), 2u);
}

}  // namespace
}  // namespace tq::platform
