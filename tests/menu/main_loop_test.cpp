// The main loop: the moves with their wraps, the mouse steps and buttons, and
// the keys that leave the menu screen.
#include <gtest/gtest.h>

#include "menu_rig.h"

namespace tq::menu::tests {
namespace {

using Pos = std::pair<int, int>;

// Eight entries top to bottom: the first column full (rows 5..15), the
// second holding rows 5 and 7.
Entries eight_entries() {
  Entries e;
  for (int i = 0; i < 8; ++i)
    e.push_back({"Entry " + std::to_string(i), "C:\\E\\E" + std::to_string(i) + ".EXE"});
  return e;
}

struct MoveCase {
  std::vector<std::string> keys;
  Pos expected;
};

TEST(Moves, WrapRules) {
  const MoveCase cases[] = {
      {{"Down"}, {6, 7}},
      // Up in the top row: the lowest entry of the column.
      {{"Up"}, {6, 15}},
      {{"Right", "Up"}, {23, 7}},
      // Down on the lowest entry of a column: the top row.
      {{"Up", "Down"}, {6, 5}},
      {{"Right", "Down", "Down"}, {23, 5}},
      // Left in the first column: the last entry of the row.
      {{"Left"}, {23, 5}},
      {{"Down", "Down", "Left"}, {6, 9}},
      // Right on the last entry of a row: the first column.
      {{"Right", "Right"}, {6, 5}},
      {{"Down", "Down", "Right"}, {6, 9}},
      {{"Right", "Left"}, {6, 5}},
      {{"Down", "Up"}, {6, 5}},
  };
  for (const MoveCase& c : cases) {
    std::string keys;
    for (const auto& k : c.keys) keys += k + " ";
    SCOPED_TRACE(keys);
    MenuRig r;
    r.main_menu(eight_entries());
    for (const auto& k : c.keys) r.host.press(k);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.highlight(), c.expected) << r.dump();
    // The title left behind has its colour back.
    if (c.expected != Pos{6, 5}) {
      EXPECT_EQ(r.attr_run(6, 5, 17), 0x1F);
    }
  }
}

struct MouseCase {
  std::string name;
  bool slide;
  std::vector<std::string> keys_first;
  std::vector<Pos> motions;  // mickeys, one report each
  Pos expected;
};

TEST(MouseSteps, ThresholdsAndSlide) {
  const MouseCase cases[] = {
      {"31 right moves a column", false, {}, {{31, 0}}, {23, 5}},
      {"30 right does not", false, {}, {{30, 0}}, {6, 5}},
      {"motion adds up", false, {}, {{20, 0}, {11, 0}}, {23, 5}},
      {"31 down moves a row", false, {}, {{0, 31}}, {6, 7}},
      {"31 up from row 7", false, {"Down"}, {{0, -31}}, {6, 5}},
      {"31 left from column 2", false, {"Right"}, {{-31, 0}}, {6, 5}},
      {"last of a row, slide off", false, {"Right"}, {{81, 0}}, {23, 5}},
      {"last of a row, slide on", true, {"Right"}, {{81, 0}}, {6, 5}},
      {"at an edge 80 are needed", true, {"Right"}, {{80, 0}}, {23, 5}},
      {"the first column, slide on", true, {}, {{-81, 0}}, {23, 5}},
      {"the first column, slide off", false, {}, {{-81, 0}}, {6, 5}},
      {"the top row, slide on", true, {}, {{0, -81}}, {6, 15}},
      {"the lowest row, slide on", true, {"Up"}, {{0, 81}}, {6, 5}},
      // A push at an edge without slide is used up: the next small one
      // starts from nothing.
      {"used up at an edge", false, {"Right"}, {{81, 0}, {-20, 0}}, {23, 5}},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig r;
    r.config.slide = c.slide ? 1 : 0;
    r.main_menu(eight_entries());
    for (const auto& k : c.keys_first) r.host.press(k);
    for (auto [dx, dy] : c.motions) r.host.mouse_by(dx, dy);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.highlight(), c.expected) << r.dump();
  }
}

TEST(MouseSteps, SlideByteOtherThanOneIsOff) {
  MenuRig r;
  r.config.slide = 2;
  r.main_menu(eight_entries());
  r.host.press("Right");
  r.host.mouse_by(81, 0);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.highlight(), Pos(23, 5));
}

struct ClickCase {
  std::string name;
  uint8_t double_click;
  int presses;
  bool started;
};

TEST(MouseButtons, SingleAndDoubleClick) {
  const ClickCase cases[] = {
      {"single click, double click off", 0, 1, true},
      {"single click, double click byte 2", 2, 1, true},
      {"single click, double click on", 1, 1, false},
      {"two clicks within the window", 1, 2, true},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig r;
    r.config.double_click = c.double_click;
    r.main_menu(eight_entries());
    for (int i = 0; i < c.presses; ++i) {
      r.host.mouse_buttons(1).pause_ms(30).mouse_buttons(0);
      r.host.pause_ms(100);
    }
    r.run();
    EXPECT_EQ(r.tqsys().has_value(), c.started) << r.dump();
  }
}

TEST(MouseButtons, MotionDuringTheDoubleClickWindowStillMoves) {
  MenuRig r;
  r.config.double_click = 1;
  r.main_menu(eight_entries());
  r.host.mouse_buttons(1).pause_ms(30).mouse_buttons(0).pause_ms(50);
  r.host.mouse_by(0, 31).pause_ms(50).mouse_buttons(1).pause_ms(30).mouse_buttons(0);
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.tqsys(), crlf(" ECHO OFF     \nC:\ncd\\E\nE1.EXE\nC:\ncd\\\ntqm\n"));
}

TEST(MouseButtons, AKeyTypedWhileTheButtonIsHeldWaitsForTheRelease) {
  // The refused start waits for the release; the key typed meanwhile stays
  // in the buffer for the main loop, and the wait does not spin on it.
  MenuRig r;
  r.main_menu({{"No Path", "NOPATH"}});
  r.host.mouse_buttons(1).pause_ms(30).press("w").pause_ms(200).mouse_buttons(0);
  bool ended = false;
  EXPECT_NO_THROW(ended = r.run());
  EXPECT_TRUE(ended);
  EXPECT_EQ(r.text(33, 2, 12), "Speed Search") << "the key, after the release\n" << r.dump();
}

TEST(MouseButtons, RightButtonLeavesASubmenuOnly) {
  MenuRig r;
  r.main_menu({{"Games", "*"}, {"Word", "C:\\WP.EXE"}});
  r.menu_file("MENU0.DAT", {{"Doom", "C:\\DOOM.EXE"}});
  r.host.press("Enter");
  r.host.mouse_buttons(2).pause_ms(30).mouse_buttons(0);
  r.host.press("Down");
  r.host.mouse_buttons(2).pause_ms(30).mouse_buttons(0);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(6, 7, 4), "Word") << "back in the main menu\n" << r.dump();
  EXPECT_EQ(r.highlight(), Pos(6, 7)) << "the right button in the main menu changes nothing";
}

TEST(Keys, EscapeInASubmenuReturnsToTheMainMenu) {
  MenuRig r;
  r.main_menu({{"Games", "*"}});
  r.menu_file("MENU0.DAT", {{"Doom", "C:\\DOOM.EXE"}});
  r.host.keys({"Enter", "Escape"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(6, 5, 5), "Games") << r.dump();
  EXPECT_EQ(r.attr_run(55, 20, 15), 0x1F) << "no exit hint";
}

TEST(Keys, KeysWithoutACommandOnlySearch) {
  MenuRig r;
  r.main_menu(eight_entries());
  // "w" opens the speed search; in its field Home, PgDn and F6 do nothing
  // and Tab is typed, so "w\t" begins no title.
  r.host.keys({"Down", "w", "Home", "PgDn", "F6", "Tab", "Enter"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.highlight(), Pos(6, 7)) << r.dump();
  EXPECT_TRUE(r.host.tones().empty());
  EXPECT_FALSE(r.tqsys());
}

TEST(Keys, F4BlanksAndTheWakingKeyIsDropped) {
  MenuRig r;
  r.main_menu(eight_entries());
  r.host.press("F4");
  EXPECT_TRUE(r.run());
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(r.attr_run(1, y, 80), 0x00) << y << "\n" << r.dump();

  MenuRig again;
  again.main_menu(eight_entries());
  again.host.keys({"Down", "F4", "Down"});
  EXPECT_TRUE(again.run());
  EXPECT_EQ(again.highlight(), Pos(6, 5)) << again.dump();
  EXPECT_EQ(again.text(6, 5, 7), "Entry 0");
}

TEST(Keys, AMouseButtonEndsTheBlankScreen) {
  MenuRig r;
  r.main_menu(eight_entries());
  r.host.press("F4").pause_ms(5000).mouse_buttons(1).pause_ms(30).mouse_buttons(0);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(6, 5, 7), "Entry 0") << r.dump();
  EXPECT_FALSE(r.tqsys()) << "the waking press starts nothing";
}

TEST(Keys, F10LeavesAnEmptyTqsysBat) {
  MenuRig r;
  r.main_menu(eight_entries());
  r.host.keys({"Down", "F10", "Enter"});
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.exit_code(), 0);
  EXPECT_EQ(r.tqsys(), "\r\n");
  for (int y = 1; y <= 25; ++y) {
    EXPECT_EQ(r.text(1, y, 80), std::string(80, ' ')) << y << "\n" << r.dump();
    EXPECT_EQ(r.attr_run(1, y, 80), 0x07);
  }
  EXPECT_EQ(r.machine.video.visible_shape(), platform::CursorShape::normal);
}

}  // namespace
}  // namespace tq::menu::tests
