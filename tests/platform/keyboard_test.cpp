/*
 * Checks how scripted keys reach a program: as whole key codes, as DOS character reads in two
 * halves, and through waits. The script gives up its keys when the program waits, not when it
 * polls, so a test that expects a key has to read or idle first. A script that runs dry ends the
 * run at the next wait.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_rig.h"

namespace tq::platform {
namespace {

struct KeyCase {
  const char* name;
  int code;
};

TEST(Keyboard, NamedKeysReadAsDosKeyCodes) {
  // Extended keys are 256 plus the scan code: F1 has scan code 59 and reads as 315. The others
  // read as their ASCII code.
  const KeyCase cases[] = {{"F1", 315},    {"F10", 324},    {"Ctrl-F5", 354}, {"Enter", 13},
                           {"Escape", 27}, {"Space", 32},   {"Home", 327},    {"Up", 328},
                           {"PgUp", 329},  {"Left", 331},   {"Right", 333},   {"Down", 336},
                           {"PgDn", 337},  {"Insert", 338}, {"Delete", 339},  {"Backspace", 8},
                           {"Tab", 9},     {"Ctrl-C", 3},   {"End", 335},     {"a", 'a'}};
  for (const auto& c : cases) {
    sim::SimRig rig;
    rig.host.press(c.name);
    EXPECT_EQ(rig.machine.keyboard.read_key(), c.code) << c.name;
  }
}

TEST(Keyboard, DosCharacterReadGivesZeroThenScanCode) {
  sim::SimRig rig;
  rig.host.keys({"F1", "x"});
  auto& kb = rig.machine.keyboard;
  EXPECT_EQ(kb.read_char(), 0);
  EXPECT_TRUE(kb.key_waiting()) << "the scan code half is still waiting";
  EXPECT_EQ(kb.read_char(), 0x3B);
  EXPECT_EQ(kb.read_char(), 'x');
}

TEST(Keyboard, KeysArriveOnlyWhenTheProgramWaits) {
  sim::SimRig rig;
  rig.host.type("ab");
  auto& kb = rig.machine.keyboard;
  EXPECT_FALSE(kb.key_waiting()) << "a user types after seeing the screen, not before";
  // This read waits and so lets the a in. The b is still in the script, out of reach of the flush.
  EXPECT_EQ(kb.read_key(), 'a');
  kb.flush_keys();
  EXPECT_EQ(kb.read_key(), 'b') << "flush drops only what is already typed";
}

TEST(Keyboard, ExhaustedScriptEndsTheRunAtAWaitForInput) {
  sim::SimRig rig;
  rig.host.press("a");
  int read = 0;
  const bool ended = rig.run([&] {
    for (;;) {
      rig.machine.keyboard.read_key();
      ++read;
    }
  });
  // The loop has no exit of its own; the second read finds no key and ends the run before the
  // count goes up again.
  EXPECT_TRUE(ended);
  EXPECT_EQ(read, 1);
}

TEST(Keyboard, SpinningWithoutWaitingIsCaught) {
  sim::SimRig rig;
  EXPECT_THROW(
      {
        while (!rig.machine.keyboard.key_waiting()) {
        }
      },
      sim::BusyWaiting);
}

TEST(IdleWait, ReturnsAtTheNextClockSecondWithoutInput) {
  sim::SimRig rig;
  rig.host.set_wall_start(2026, 1, 1, 10, 0, 0);
  rig.host.pause_ms(5000).press("x");
  rig.machine.speaker.delay(250);
  rig.machine.idle_wait();
  EXPECT_EQ(rig.host.now_ms(), 1000);
  int waits = 0;
  while (!rig.machine.keyboard.key_waiting()) {
    rig.machine.idle_wait();
    ++waits;
  }
  // The waits end at 2000, 3000, 4000 and 5000 ms, and the fifth takes no more time.
  EXPECT_EQ(waits, 5) << "four whole seconds of pause, then the key";
  EXPECT_EQ(rig.host.now_ms(), 5000);
}

}  // namespace
}  // namespace tq::platform
