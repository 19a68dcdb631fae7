// The menu screen as drawn: regions, colours, frames, titles in both
// directions, and what the menu files put there.
#include <gtest/gtest.h>

#include "menu_rig.h"

namespace tq::menu::tests {
namespace {

// Fills the title up to the 17 cells of a grid position with character 0, since that is what the
// box holds where nothing is written: "Games" becomes its 5 letters and 12 NULs. A longer title
// would be cut to 17.
std::string padded(std::string_view title) {
  std::string cells(title);
  cells.resize(17, '\0');
  return cells;
}

// Entry i gets its own number in both title and command, so a test can tell from the screen which
// index landed in which grid slot.
Entries numbered(int n) {
  Entries e;
  for (int i = 0; i < n; ++i)
    e.push_back({"Entry " + std::to_string(i), "C:\\E\\E" + std::to_string(i) + ".EXE"});
  return e;
}

// With no keys scripted, run() returns true at the first wait and the screen is the freshly drawn
// main menu. The box spans columns 5 to 75 and rows 4 to 21, which is why its full-width checks
// take 71 cells.
TEST(MenuScreen, RegionsOfTheMainMenu) {
  MenuRig r;
  r.main_menu({{"Word Perfect", "C:\\WP51\\WP.EXE"}, {"Games", "*"}, {"Tools", "C:\\T\\*.EXE"}});
  EXPECT_TRUE(r.run());
  // Shadow: two columns right of the box and one row below, background
  // characters kept.
  for (auto [x, y] : {std::pair{76, 5}, {77, 5}, {76, 22}, {77, 22}, {7, 22}, {40, 22}}) {
    EXPECT_EQ(r.attr(x, y), 0x50) << x << "," << y << "\n" << r.dump();
    EXPECT_EQ(r.ch(x, y), 0xDB);
  }
  // Cells just outside the shadow: above its first row, right of its last column, left of its
  // bottom row, and below it.
  for (auto [x, y] : {std::pair{76, 4}, {78, 5}, {6, 22}, {78, 23}, {7, 23}})
    EXPECT_NE(r.attr(x, y), 0x50) << x << "," << y;
  // The box holds character 0 where nothing is written.
  EXPECT_EQ(r.ch(5, 4), 0);
  EXPECT_EQ(r.attr(5, 4), 0x1F);
  // The first title ends in column 22, so column 23, where the second grid column starts, must
  // still be untouched.
  EXPECT_EQ(r.ch(23, 5), 0);
  EXPECT_EQ(r.attr_run(5, 21, 71), 0x1F);
  // Titles: highlighted first, a "*" command in the submenu-entry colour, a
  // "*" inside a command in the menu colour.
  EXPECT_EQ(r.text(6, 5, 17), padded("Word Perfect"));
  EXPECT_EQ(r.attr_run(6, 5, 17), 0x4F);
  EXPECT_EQ(r.text(6, 7, 17), padded("Games"));
  EXPECT_EQ(r.attr_run(6, 7, 17), 0x1E);
  EXPECT_EQ(r.attr_run(6, 9, 17), 0x1F);
  EXPECT_EQ(r.text(5, 16, 71), std::string(71, '\xC4'));
  EXPECT_EQ(r.attr_run(5, 16, 71), 0x1F);
  EXPECT_EQ(r.text(26, 17, 24), "   TQ MENU Version 2.50 ");
  EXPECT_EQ(r.text(26, 18, 24), " Hard Disk Program Menu ");
  EXPECT_EQ(r.attr_run(26, 18, 24), 0x1F);
  EXPECT_EQ(r.text(6, 18, 12), "F1=Run SETUP");
  EXPECT_EQ(r.text(6, 19, 16), "F2=Documentation");
  EXPECT_EQ(r.text(6, 20, 18), "F3=Special Program");
  EXPECT_EQ(r.text(55, 18, 15), "F4=Blank Screen");
  EXPECT_EQ(r.text(55, 19, 19), "SPACE=Run w/Command");
  EXPECT_EQ(r.text(55, 20, 15), "F10=Exit to DOS");
  // The test sets no clock and lets no script time pass, so the date and time expected here are
  // the sim machine's starting values.
  EXPECT_EQ(r.text(33, 19, 15), " 12/20/2026    ");
  EXPECT_EQ(r.text(33, 20, 10), " 10:00:00 ");
  EXPECT_EQ(r.attr_run(33, 20, 10), 0x1F);
  EXPECT_EQ(r.machine.video.visible_shape(), platform::CursorShape::none);
}

// The characters expected for one border type: three probes on the frame, then the two ends of the
// separator in row 16, at columns 5 and 75.
struct BorderCase {
  uint8_t type;
  uint8_t corner, top, side;  // (5, 4), (40, 4), (5, 10)
  uint8_t left_end, right_end;
};

// The separator stays a single line under both frames, so its ends must join a single horizontal
// to the frame's side: 0xC3 and 0xB4 on the single frame, 0xC7 and 0xB6 on the double one. Without
// a frame the line simply runs through with 0xC4.
TEST(MenuScreen, FrameAndSeparatorEndsByBorderType) {
  const BorderCase cases[] = {
      {0, 0x00, 0x00, 0x00, 0xC4, 0xC4},
      {1, 0xDA, 0xC4, 0xB3, 0xC3, 0xB4},
      {2, 0xC9, 0xCD, 0xBA, 0xC7, 0xB6},
      // Above 2: no frame, and the separator as without one.
      {9, 0x00, 0x00, 0x00, 0xC4, 0xC4},
  };
  for (const BorderCase& c : cases) {
    // The cast makes the trace print a number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(static_cast<int>(c.type));
    MenuRig r;
    r.colors.main.border_type = c.type;
    // Differs from the menu's 0x1F, so that the border colour can be told from the menu colour.
    r.colors.main.border_color = 0x1A;
    r.main_menu({{"One", "C:\\ONE.EXE"}});
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.ch(5, 4), c.corner) << r.dump();
    EXPECT_EQ(r.ch(40, 4), c.top);
    EXPECT_EQ(r.ch(5, 10), c.side);
    EXPECT_EQ(r.ch(75, 10), c.side);
    EXPECT_EQ(r.ch(5, 16), c.left_end);
    EXPECT_EQ(r.ch(75, 16), c.right_end);
    // The separator takes the border colour for all four types, even those that draw no frame.
    EXPECT_EQ(r.attr_run(5, 16, 71), 0x1A);
    if (c.type == 1 || c.type == 2) {
      EXPECT_EQ(r.attr(75, 21), 0x1A);
    }
  }
}

struct BackgroundCase {
  uint8_t type;
  // (1, 1), (2, 1), (3, 1), (1, 2): character and attribute.
  std::array<std::pair<uint8_t, uint8_t>, 4> cells;
};

// Type 0 gives blanks in 0x07 whatever the textures and colours are. Type 1 alternates by column,
// type 3 by row, and type 4 in two-column cells that swap in the next row. Type 1 pairs texture_2
// with the first colour while types 3 and 4 pair texture_1 with it, so character and attribute are
// checked separately.
TEST(MenuScreen, BackgroundOfTheActiveSet) {
  const BackgroundCase cases[] = {
      {0, {{{' ', 0x07}, {' ', 0x07}, {' ', 0x07}, {' ', 0x07}}}},
      {1, {{{'b', 0x01}, {'a', 0x02}, {'b', 0x01}, {'b', 0x01}}}},
      {3, {{{'a', 0x01}, {'a', 0x01}, {'a', 0x01}, {'b', 0x02}}}},
      // Above 4 as 4: cells two columns wide.
      {200, {{{'b', 0x02}, {'b', 0x02}, {'a', 0x01}, {'a', 0x01}}}},
  };
  for (const BackgroundCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    MenuRig r;
    formats::ColorSet& set = r.colors.main;
    set.background_type = c.type;
    set.background_color_1 = 0x01;
    set.background_color_2 = 0x02;
    set.texture_1 = 'a';
    set.texture_2 = 'b';
    r.main_menu({{"One", "C:\\ONE.EXE"}});
    EXPECT_TRUE(r.run());
    // All four cells lie outside the box, which starts at (5, 4). The three in row 1 tell
    // one-column from two-column patterns, and (1, 2) shows whether the next row differs.
    const std::pair<int, int> where[] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(r.ch(where[i].first, where[i].second), c.cells[i].first) << i << "\n" << r.dump();
      EXPECT_EQ(r.attr(where[i].first, where[i].second), c.cells[i].second) << i;
    }
  }
}

// Grid columns are 17 cells apart and rows 2 apart, in 4 columns of 6 rows. Direction 0 fills
// downwards: entry 6 goes to column 6 / 6 = 1, row 0, which is (23, 5). Direction 1 fills across:
// entry 6 goes to row 6 / 4 = 1, column 6 % 4 = 2, which is (40, 7).
TEST(MenuScreen, DirectionsPlaceTheEntries) {
  struct Case {
    uint16_t direction;
    std::vector<std::pair<int, int>> places;  // of entries 0..6
  };
  const Case cases[] = {
      {0, {{6, 5}, {6, 7}, {6, 9}, {6, 11}, {6, 13}, {6, 15}, {23, 5}}},
      {1, {{6, 5}, {23, 5}, {40, 5}, {57, 5}, {6, 7}, {23, 7}, {40, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    MenuRig r;
    r.config.menu_direction = c.direction;
    r.main_menu(numbered(7));
    EXPECT_TRUE(r.run());
    for (size_t i = 0; i < c.places.size(); ++i)
      EXPECT_EQ(r.text(c.places[i].first, c.places[i].second, 17),
                padded("Entry " + std::to_string(i)))
          << r.dump();
    // The eighth position in the order of filling: (23, 7) going down, (57, 7) going across.
    EXPECT_EQ(r.ch(c.direction == 0 ? 23 : 57, 7), 0) << "nothing after the seventh";
  }
}

TEST(MenuScreen, AnotherDirectionShowsNoEntriesAndStartsNothing) {
  MenuRig r;
  r.config.menu_direction = 7;
  r.main_menu(numbered(7));
  r.host.keys({"Down", "Right", "Enter"});
  // True means the program is still waiting after Enter, so the key neither ended it nor handed
  // anything off.
  EXPECT_TRUE(r.run());
  for (int y : kGridRows)
    for (int x : kGridColumns) EXPECT_EQ(r.ch(x, y), 0) << x << "," << y << "\n" << r.dump();
  EXPECT_EQ(r.attr_run(6, 5, 17), 0x4F) << "the highlight still starts on the first position";
  EXPECT_FALSE(r.tqsys());
}

TEST(MenuScreen, FullTitleInTheFourthColumnEndsInsideTheBox) {
  MenuRig r;
  Entries e = numbered(19);
  // Index 18 is the top of the fourth column when filling downwards (18 / 6 = 3). Its title has
  // exactly 17 letters and covers columns 57 to 73, leaving column 74 free before the box's last
  // column, 75.
  e[18] = {"ABCDEFGHIJKLMNOPQ", "C:\\X.EXE"};
  r.main_menu(e);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(57, 5, 17), "ABCDEFGHIJKLMNOPQ") << r.dump();
  EXPECT_EQ(r.ch(74, 5), 0);
  EXPECT_EQ(r.attr(74, 5), 0x1F);
}

// Moving the highlight away repaints the old position. For a "*" entry that must bring back 0x1E
// and not the plain menu colour 0x1F.
TEST(MenuScreen, SubmenuEntryColourComesBackAfterTheHighlight) {
  MenuRig r;
  r.main_menu({{"Games", "*"}, {"Word", "C:\\WP.EXE"}});
  r.host.press("Down");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.attr_run(6, 5, 17), 0x1E) << r.dump();
  EXPECT_EQ(r.attr_run(6, 7, 17), 0x4F);
}

// A highlight that differs from the titles only in colour: on a display
// without colours it turns reverse video over, in the main menu and in a
// submenu; in colour it is drawn as chosen. The titles keep their colours.
TEST(MenuScreen, OnAMonochromeDisplayTheHighlightStandsApartFromTheTitles) {
  // The value in `shown` is the attribute expected on the first title. On the monochrome display
  // the foreground digit stays and the background digit changes: 0x1E becomes 0x7E against titles
  // on background 1, and 0x6A becomes 0x1A against titles on background 6.
  struct Case {
    platform::Display display;
    bool submenu;
    uint8_t shown;
  };
  for (const Case& c : {Case{platform::Display::monochrome, false, 0x7E},
                        Case{platform::Display::monochrome, true, 0x1A},
                        Case{platform::Display::colour, false, 0x1E},
                        Case{platform::Display::colour, true, 0x6A}}) {
    SCOPED_TRACE(testing::Message()
                 << (c.submenu ? "submenu, " : "main menu, ") << static_cast<int>(c.display));
    MenuRig r;
    r.machine.video.set_display(c.display);
    r.colors.main.highlight_color = 0x1E;  // as the submenu entries, on the menu's 1Fh
    r.colors.sub.menu_color = 0x6F;
    r.colors.sub.highlight_color = 0x6A;
    r.main_menu({{"Word", "C:\\WP.EXE"}, {"Games", "*"}, {"Tools", "C:\\T.EXE"}});
    // Games is the second entry, slot 1, so its submenu is read from MENU1.DAT; Down and Enter
    // below open it.
    r.menu_file("MENU1.DAT", {{"Doom", "C:\\DOOM.EXE"}, {"Star", "C:\\STAR.EXE"}});
    if (c.submenu) r.host.keys({"Down", "Enter"});
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.attr_run(6, 5, 17), c.shown) << r.dump();
    EXPECT_EQ(r.attr_run(6, 7, 17), c.submenu ? 0x6F : 0x1E);
    // The submenu has two entries, so this third position is empty there, yet it still carries the
    // submenu's menu colour.
    EXPECT_EQ(r.attr_run(6, 9, 17), c.submenu ? 0x6F : 0x1F);
  }
}

TEST(MenuScreen, ASubmenuIsDrawnInTheSubmenuColours) {
  MenuRig r;
  r.colors.sub.menu_color = 0x2F;
  r.colors.sub.highlight_color = 0x5E;
  r.main_menu({{"Games", "*"}});
  // Star's command begins with an asterisk, so the check on its colour below covers a title that
  // might otherwise be taken for a submenu entry.
  r.menu_file("MENU0.DAT", {{"Doom", "C:\\DOOM.EXE"}, {"Star", "*C:\\STAR.EXE"}});
  r.host.press("Enter");
  EXPECT_TRUE(r.run());
  // The built-in submenu background: a checkerboard of medium shade in red
  // and light red.
  EXPECT_EQ(r.ch(1, 1), 0xB1) << r.dump();
  EXPECT_EQ(r.attr(1, 1), 0x0C);
  EXPECT_EQ(r.attr(2, 1), 0x04);
  EXPECT_EQ(r.text(6, 5, 17), padded("Doom"));
  EXPECT_EQ(r.attr_run(6, 5, 17), 0x5E);
  EXPECT_EQ(r.attr_run(6, 7, 17), 0x2F) << "no submenu-entry colour in a submenu";
  EXPECT_EQ(r.attr_run(26, 17, 24), 0x2F);
}

TEST(MenuFiles, MainMenuMissingEverywhereGivesOneBlankEntry) {
  MenuRig r;
  r.host.press("Down");
  EXPECT_TRUE(r.run());
  // A space, not character 0, tells the blank entry from a position without an entry, such as (6,
  // 7) below. With a single entry, Down leaves the highlight where it was.
  EXPECT_EQ(r.ch(6, 5), ' ') << r.dump();
  EXPECT_EQ(r.attr_run(6, 5, 17), 0x4F);
  EXPECT_EQ(r.ch(6, 7), 0);
}

TEST(MenuFiles, MainMenuFromTheRootWhenTheCurrentDirectoryHasNone) {
  MenuRig r;
  // Paths given to the disk rig start at the root of C:, unlike put() and menu_file(), which write
  // into C:\TQMENU.
  r.rig.put_file("TQM.DAT", "From the root\r\nC:\\R.EXE\r\n");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(6, 5, 17), padded("From the root")) << r.dump();
}

TEST(MenuFiles, TwentyFourEntriesFillTheGridAndF3StillStartsTheSpecialProgram) {
  MenuRig r;
  Entries e = numbered(26);
  // The grid holds 24 entries, so index 24 is the first that does not fit. Its command differs
  // from the configured special program, so the hand-off shows which of the two F3 started.
  e[24] = {"Twenty-five", "C:\\NOT\\THIS.EXE"};
  r.main_menu(e);
  r.config.set_command("C:\\SP\\SPECIAL.EXE");
  r.host.press("F3");
  EXPECT_FALSE(r.run());
  // The command is split into drive, directory and program lines; the last three lines go back to
  // the root of C: and start the menu again.
  EXPECT_EQ(r.tqsys(), crlf(" ECHO OFF     \nC:\ncd\\SP\nSPECIAL.EXE\nC:\ncd\\\ntqm\n"));
  EXPECT_EQ(r.text(26, 12, 29), " Now Loading Special Program ") << r.dump();
}

TEST(MenuFiles, GridFullWithoutTheTwentyFifth) {
  MenuRig r;
  Entries e = numbered(26);
  e[24] = {"Twenty-five", "C:\\NOT\\THIS.EXE"};
  r.main_menu(e);
  EXPECT_TRUE(r.run());
  // Slot 23 is the last of the grid: column 23 / 6 = 3, row 23 % 6 = 5, which is (57, 15).
  EXPECT_EQ(r.text(57, 15, 17), padded("Entry 23")) << r.dump();
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(r.text(1, y, 80).find("Twenty"), std::string::npos) << y;
}

TEST(MenuFiles, EmptyFirstTitleLeavesTheFirstPositionBlankButHighlighted) {
  MenuRig r;
  r.main_menu({{"", "C:\\A.EXE"}, {"Second", "C:\\B.EXE"}});
  EXPECT_TRUE(r.run());
  // An empty title writes nothing, so the cells keep character 0, whereas the blank entry for a
  // missing menu file shows a space.
  EXPECT_EQ(r.text(6, 5, 17), std::string(17, '\0')) << r.dump();
  EXPECT_EQ(r.attr_run(6, 5, 17), 0x4F);
  EXPECT_EQ(r.text(6, 7, 17), padded("Second"));
}

TEST(MenuFiles, LastCommandWithoutLineEndIsReadInFull) {
  MenuRig r;
  // Written with put() because menu_file() would end the lines with CR LF; here a bare LF
  // separates title and command, and the file stops right after the command.
  r.put("TQM.DAT", "Last\nC:\\X\\LAST.EXE");
  r.host.press("Enter");
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.tqsys(), crlf(" ECHO OFF     \nC:\ncd\\X\nLAST.EXE\nC:\ncd\\\ntqm\n"));
}

// The number in the file name is the zero-based slot of the chosen entry, not a count of submenu
// entries: the second "*" entry here opens MENU23.DAT, not MENU1.DAT.
TEST(MenuFiles, SubmenuFilesAreNumberedByGridSlot) {
  struct Case {
    std::vector<std::string> keys;
    std::string title;
  };
  const Case cases[] = {
      {{"Enter"}, "Zero"},
      // Left wraps to (57, 5), Up to the lowest entry of that column: slot 23.
      {{"Left", "Up", "Enter"}, "Twenty-three"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    MenuRig r;
    Entries e = numbered(24);
    e[0].second = "*";
    e[23].second = "*";
    r.main_menu(e);
    r.menu_file("MENU0.DAT", {{"Zero", "C:\\Z.EXE"}});
    r.menu_file("MENU23.DAT", {{"Twenty-three", "C:\\T.EXE"}});
    for (const auto& k : c.keys) r.host.press(k);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.text(6, 5, 17), padded(c.title)) << r.dump();
    // The submenu has one entry, so the main menu's title must be gone from the second position.
    EXPECT_EQ(r.ch(6, 7), 0);
  }
}

TEST(MenuFiles, MissingSubmenuFileShowsAnEmptySubmenuWhereArrowsStay) {
  MenuRig r;
  r.main_menu({{"Games", "*"}});
  r.host.keys({"Enter", "Down", "Right", "Up", "Left"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.ch(1, 1), 0xB1) << "the submenu is shown\n" << r.dump();
  for (int y : kGridRows)
    for (int x : kGridColumns) EXPECT_EQ(r.ch(x, y), 0);
  // highlight() gives (0, 0) when no position is highlighted, so this also proves that an empty
  // submenu still shows its highlight.
  EXPECT_EQ(r.highlight(), std::make_pair(6, 5));
}

}  // namespace
}  // namespace tq::menu::tests
