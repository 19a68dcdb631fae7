// The clock, the date, the blinking exit hint, the blanker and Ctrl-F5, all
// on the virtual clock of the sim machine.
#include <gtest/gtest.h>

#include "menu_rig.h"

namespace tq::menu::tests {
namespace {

// One entry is enough; its title at (6, 5) tells whether the menu is showing.
const Entries kOne{{"One", "C:\\ONE.EXE"}};

struct Wall {
  int year, month, day, hour, minute, second;
};

// The rig is given its wall time and pauses first, and run() then plays them. In this file it is
// expected to return true, as the menu is still up when the script ends.
TEST(Clock, TwelveHourTimeAndDate) {
  struct Case {
    Wall start;
    int64_t pause_ms;
    std::string time;  // at (33, 20)
    std::string date;  // at (33, 19), 15 cells
  };
  // Hours 0 and 12 show as 12, and 13 as 1 with an extra blank. The date is written with one blank
  // before it and four after, so " 1/5/2027    " fills 13 of the 15 cells and the last two stay 0;
  // the explicit length 15 keeps those NULs in the string.
  const Case cases[] = {
      {{2026, 12, 20, 0, 5, 9}, 0, " 12:05:09 ", " 12/20/2026    "},
      {{2026, 12, 20, 13, 30, 0}, 0, "  1:30:00 ", " 12/20/2026    "},
      {{2026, 12, 20, 12, 0, 0}, 0, " 12:00:00 ", " 12/20/2026    "},
      {{2027, 1, 5, 23, 59, 59}, 0, " 11:59:59 ", std::string(" 1/5/2027    \0\0", 15)},
      // Past midnight the shorter date wipes out the end of the longer one.
      {{2026, 12, 31, 23, 59, 58}, 2000, " 12:00:00 ", " 1/1/2027      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    MenuRig r;
    r.host.set_wall_start(c.start.year, c.start.month, c.start.day, c.start.hour, c.start.minute,
                          c.start.second);
    r.main_menu(kOne);
    r.host.pause_ms(c.pause_ms);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.text(33, 20, 10), c.time) << r.dump();
    EXPECT_EQ(r.text(33, 19, 15), c.date);
  }
}

TEST(Clock, ExitHintBlinksForFourSeconds) {
  for (int64_t ms : {0, 3000, 4000, 9000}) {
    SCOPED_TRACE(ms);
    MenuRig r;
    r.main_menu(kOne);
    r.host.press("Escape").pause_ms(ms);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.text(55, 20, 15), "F10=Exit to DOS");
    // 9Fh is 1Fh with the blink bit 80h set. At exactly 4000 ms the blinking is already over.
    EXPECT_EQ(r.attr_run(55, 20, 15), ms < 4000 ? 0x9F : 0x1F) << r.dump();
  }
}

struct BlankCase {
  int8_t delay;
  int64_t idle_ms;
  bool blank;
};

TEST(Blanker, BlanksAfterTheDelayWithoutInput) {
  // The delay counts minutes: 1 blanks at 60'000 ms and 5 at 300'000 ms, but not a millisecond
  // sooner. Zero and negative delays, C8h being -56, keep the screen on.
  const BlankCase cases[] = {
      {1, 59'999, false},   {1, 60'000, true},   {5, 299'999, false},
      {5, 300'000, true},   {0, 400'000, false}, {static_cast<int8_t>(0xC8), 400'000, false},
      {-1, 400'000, false},
  };
  for (const BlankCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << int{c.delay} << " after " << c.idle_ms);
    MenuRig r;
    r.config.blank_delay = c.delay;
    r.main_menu(kOne);
    r.host.pause_ms(c.idle_ms);
    EXPECT_TRUE(r.run());
    // Attribute 00h is black on black. The clock is checked as well as the middle row, since it is
    // drawn again as time passes.
    EXPECT_EQ(r.attr_run(1, 12, 80) == 0x00 && r.attr_run(33, 20, 10) == 0x00, c.blank) << r.dump();
  }
}

TEST(Blanker, InputStartsTheCountAgain) {
  MenuRig r;
  r.config.blank_delay = 1;
  r.main_menu(kOne);
  // The pauses add up to 159 s, but the key and the mouse move keep each stretch below 60 s.
  r.host.pause_ms(50'000).press("Down").pause_ms(50'000).mouse_by(81, 0).pause_ms(59'000);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(6, 5, 3), "One") << r.dump();
}

TEST(Blanker, AKeyBringsTheMenuBackWithoutActing) {
  MenuRig r;
  r.config.blank_delay = 1;
  r.main_menu(kOne);
  // On a visible menu Enter would start C:\ONE.EXE; here it is used up by bringing the screen
  // back, so no batch is written.
  r.host.pause_ms(60'000).press("Enter").pause_ms(1000);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(6, 5, 3), "One") << r.dump();
  EXPECT_FALSE(r.tqsys());
}

TEST(CtrlF5, AddsTwentySecondsToTheMachineClock) {
  struct Case {
    Wall start;
    int hour, minute, second;
  };
  // Seconds past 59 carry into the minute: 50 + 20 = 70 turns 10:15 into 10:16:10. The carry ends
  // there and does not go on into the hour.
  const Case cases[] = {
      {{2026, 12, 20, 10, 15, 50}, 10, 16, 10},
      {{2026, 12, 20, 10, 15, 10}, 10, 15, 30},
      {{2026, 12, 20, 10, 58, 45}, 10, 59, 5},
      // Minute 60 is refused, and the clock keeps its time.
      {{2026, 12, 20, 10, 59, 45}, 10, 59, 45},
      {{2026, 12, 20, 23, 59, 40}, 23, 59, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.start.hour << ":" << c.start.minute << ":" << c.start.second);
    MenuRig r;
    r.host.set_wall_start(c.start.year, c.start.month, c.start.day, c.start.hour, c.start.minute,
                          c.start.second);
    r.main_menu(kOne);
    r.host.press("Ctrl-F5");
    EXPECT_TRUE(r.run());
    const platform::TimeOfDay t = r.machine.clock.time_of_day();
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_EQ(t.second, c.second);
    char shown[16];
    // Hours 0 and 12 print as 12, and the text is ten characters long, the width read from the
    // screen below.
    std::snprintf(shown, sizeof shown, " %2d:%02d:%02d ", c.hour % 12 == 0 ? 12 : c.hour % 12,
                  c.minute, c.second);
    EXPECT_EQ(r.text(33, 20, 10), shown) << r.dump();
  }
}

}  // namespace
}  // namespace tq::menu::tests
