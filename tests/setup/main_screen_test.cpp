// Setup's start-up, its main screen, the way back to it and the way out.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "formats/password_file.h"
#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

// The script holds no key here, so the cells checked are those of the main screen as first drawn.
// Attributes are text-mode colour bytes with the background in the high digit, so 0x74 is red on
// grey.
TEST(MainScreen, DrawsTheBoxTextsAndTextureExactly) {
  SetupRig r;
  // run() gives true when the script runs out while setup still waits for input, and false when
  // setup ended by itself.
  EXPECT_TRUE(r.run());
  // The texture: two-column checkerboard, columns 1-2 of row 1 solid.
  EXPECT_EQ(r.ch(1, 1), 0xDB) << r.dump();
  EXPECT_EQ(r.attr(2, 1), 0x01);
  EXPECT_EQ(r.ch(3, 1), 0xB0);
  EXPECT_EQ(r.attr(4, 1), 0x19);
  EXPECT_EQ(r.ch(1, 2), 0xB0);
  // The double frame in yellow on grey, the titles on its lines.
  EXPECT_EQ(r.ch(17, 5), 0xC9);
  EXPECT_EQ(r.ch(63, 21), 0xBC);
  EXPECT_EQ(r.ch(20, 21), 0xCD);
  EXPECT_EQ(r.attr(17, 12), 0x7E);
  EXPECT_EQ(r.text(31, 5, 20), "TQ MENU SETUP V 2.50");
  EXPECT_EQ(r.attr_run(31, 5, 20), 0x74);
  EXPECT_EQ(r.text(32, 21, 17), "Press F10 to quit");
  EXPECT_EQ(r.attr_run(32, 21, 17), 0x74);
  // The choices, blanks included; cells not written hold character 0.
  const std::pair<int, std::string> choices[] = {
      {7, "Install to hard drive "}, {9, " Add programs to Menu"}, {11, "    Remove programs"},
      {13, "   Setup menu colors"},  {15, "    Edit passwords  "}, {17, "   Edit a menu item  "},
      {19, "    Configure menu   "},
  };
  for (const auto& [row, text] : choices) {
    EXPECT_EQ(r.text(30, row, static_cast<int>(text.size())), text) << row;
    // Row 7 carries the bar, so its attributes differ from the plain 0x70 of the other choices.
    if (row != 7) {
      EXPECT_EQ(r.attr_run(18, row, 45), 0x70) << row;
    }
  }
  EXPECT_EQ(r.ch(18, 6), 0);
  EXPECT_EQ(r.ch(51, 9), 0);
  // The bar on the first choice, and nothing else of the box in red.
  EXPECT_EQ(r.main_bar_row(), 7);
  EXPECT_EQ(r.attr(29, 7), 0x70);
  EXPECT_EQ(r.attr(52, 7), 0x70);
  EXPECT_EQ(r.machine.video.visible_shape(), platform::CursorShape::none);
}

// The seven choices stand on the odd rows from 7 to 19, so six Downs reach the last one. The
// script gives nine, and the bar must stay on 19 instead of wrapping to the top; Up on row 7 stays
// there in the same way.
TEST(MainScreen, LeftRightAndTheLastRowDoNotMoveTheBar) {
  SetupRig r;
  r.host.keys({"Left", "Right", "Up"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.main_bar_row(), 7);
  SetupRig down;
  for (int i = 0; i < 9; ++i) down.host.press("Down");
  down.host.keys({"Right", "Left"});
  EXPECT_TRUE(down.run());
  EXPECT_EQ(down.main_bar_row(), 19) << down.dump();
}

// The expected row is 7 + 2 * downs: 3 gives 13 and 6 gives 19.
TEST(MainScreen, AScreenLeftComesBackOnItsOwnChoiceAndEscapeOnTheFirst) {
  struct Case {
    int downs;
    int row;
  };
  for (const Case c : {Case{0, 7}, Case{3, 13}, Case{4, 15}, Case{6, 19}}) {
    SetupRig r;
    // Four Downs open the password editor, which needs its file. One encoded from empty slots has
    // no setup password, so the gate asks nothing and the single Escape meets the editor itself.
    const auto no_passwords = formats::encode_password_file({});
    r.put("TQPASS.DAT", std::string(no_passwords->begin(), no_passwords->end()));
    for (int i = 0; i < c.downs; ++i) r.host.press("Down");
    r.host.press("Enter");
    // Every screen of these is left with Escape.
    r.host.press("Escape");
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.main_bar_row(), c.row) << r.dump();
    // Escape on the main screen itself starts it over on the first choice.
    r.host.press("Escape");
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.main_bar_row(), 7) << c.row;
  }
}

// One key leaves a question, a picker or a form straight for the main screen, without stepping
// back through the screens between.
TEST(MainScreen, EscapeInAScreenComesBackOnThatScreensChoice) {
  struct Case {
    const char* name;
    std::vector<std::string_view> keys;
    int row;
  };
  const Case cases[] = {
      {"the question of adding", {"Down", "Enter", "Escape"}, 9},
      {"F9 in the question of removing", {"Down", "Down", "Enter", "F9"}, 11},
      {"the picker of removing", {"Down", "Down", "Enter", "m", "Escape"}, 11},
      {"the form of adding", {"Down", "Enter", "m", "Escape"}, 9},
      {"F10 in the form of editing",
       {"Down", "Down", "Down", "Down", "Down", "Enter", "m", "Enter", "F10"}, 17},
  };
  for (const Case& c : cases) {
    SetupRig r;
    r.main_menu({{"A", "C:\\A.EXE"}});
    for (auto k : c.keys) {
      r.host.press(k);
      // An answer's echo stays a while.
      if (k == "m") r.host.pause_ms(400);
    }
    EXPECT_TRUE(r.run()) << c.name;
    EXPECT_EQ(r.main_bar_row(), c.row) << c.name << "\n" << r.dump();
    // Leaving half-way must write nothing, so the menu file keeps its bytes.
    EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\A.EXE"}})) << c.name;
  }
}

// In a picker F10 ends setup, unlike F10 in the form of editing, which only goes back to the main
// screen.
TEST(MainScreen, F10InAPickerLeavesSetup) {
  SetupRig r;
  r.main_menu({{"A", "C:\\A.EXE"}});
  r.host.keys({"Down", "Down", "Enter"}).press("s").pause_ms(400).press("F10");
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.exit_code(), 0);
  EXPECT_EQ(r.attr_run(1, 4, 80), 0x07);
}

TEST(MainScreen, F10LeavesWithAClearedScreenAndTheCursorAtTheTopLeft) {
  SetupRig r;
  r.host.keys({"Down", "F10"});
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.exit_code(), 0);
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(r.attr_run(1, y, 80), 0x07) << y;
  EXPECT_EQ(r.ch(31, 5), ' ');
  EXPECT_EQ(r.machine.video.cursor_x(), 1);
  EXPECT_EQ(r.machine.video.cursor_y(), 1);
  EXPECT_EQ(r.machine.video.visible_shape(), platform::CursorShape::normal);
}

// The length counts the folder without the backslash after it: C:\TQMENU gives 9, and a program at
// the root leaves just the drive, 2. Under DOS 2 argument zero is passed over even when it holds a
// path, as the C:\ELSE case shows; the current directory and setup.exe are joined instead, without
// a second backslash at the root.
TEST(StartUp, TheHomePathComesFromArgumentZeroOrUnderDos2FromTheCurrentDirectory) {
  struct Case {
    const char* name;
    std::string own_path;
    platform::DosVersion dos;
    std::string current_dir;
    std::string home;
    int dir_length;
  };
  const Case cases[] = {
      {"argument zero", "C:\\TQMENU\\SETUP.EXE", {6, 22}, "\\TQMENU", "C:\\TQMENU\\SETUP.EXE", 9},
      {"up to a blank", "A:\\SETUP.EXE junk", {3, 30}, "\\TQMENU", "A:\\SETUP.EXE", 2},
      {"DOS 2", "C:\\ELSE\\SETUP.EXE", {2, 11}, "\\TQMENU", "C:\\TQMENU\\setup.exe", 9},
      {"DOS 2 at the root", "", {2, 0}, "\\", "C:\\setup.exe", 2},
  };
  for (const Case& c : cases) {
    SetupRig r;
    r.own_path = c.own_path;
    r.current_dir = c.current_dir;
    r.exec.set_dos_version(c.dos);
    EXPECT_TRUE(r.run());
    ASSERT_TRUE(r.state) << c.name;
    EXPECT_EQ(r.state->home_path, c.home) << c.name;
    EXPECT_EQ(r.state->home_dir_length, c.dir_length) << c.name;
  }
}

TEST(StartUp, TheMouseIsFoundAndItsPointerNeverShown) {
  for (bool present : {true, false}) {
    SetupRig r;
    r.host.set_mouse_available(present);
    // These keys take setup past its main screen, so the pointer is checked with another screen
    // open.
    r.host.keys({"Down", "Enter"});
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.state->mouse_present, present);
    EXPECT_FALSE(r.machine.mouse.pointer_visible());
  }
}

}  // namespace
}  // namespace tq::setup::tests
