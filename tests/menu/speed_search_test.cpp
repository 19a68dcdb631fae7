// The speed search: the box with the key's character typed, the match in
// table order without regard to case, where the highlight lands in either
// menu direction, and Escape.
#include <gtest/gtest.h>

#include <optional>

#include "menu/menu_program.h"
#include "menu_rig.h"

namespace tq::menu::tests {
namespace {

using Pos = std::pair<int, int>;

// Places follow the order of this table: running down, six entries fill the column at 6, rows 5 to
// 15, and entry 6, "WOrdstar", starts the next at (23, 5). Four titles begin with "wo", so the
// order decides between them. The last title has 17 characters, as many as the search field has
// cells.
const Entries kTitles{
    {"Notes", "C:\\N.EXE"},     {"Word Perfect", "C:\\WP.EXE"},
    {"wOrks", "C:\\WK.EXE"},    {"Games", "*"},
    {"Word", "C:\\W.EXE"},      {"Calc", "C:\\C.EXE"},
    {"WOrdstar", "C:\\WS.EXE"}, {"ABCDEFGHIJKLMNOPQ", "C:\\A.EXE"},
};

TEST(SpeedSearch, TheBoxOpensWithTheKeysCharacterTyped) {
  MenuRig r;
  r.main_menu(kTitles);
  r.host.press("w");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.ch(29, 1), 0xDA) << r.dump();
  EXPECT_EQ(r.ch(49, 4), 0xD9);
  EXPECT_EQ(r.attr(29, 1), 0x0E);
  EXPECT_EQ(r.text(33, 2, 12), "Speed Search");
  EXPECT_EQ(r.attr_run(30, 2, 19), 0x07);
  EXPECT_EQ(r.ch(30, 2), 0) << "blank cells hold 0";
  EXPECT_EQ(r.attr_run(31, 3, 17), 0x4F);
  EXPECT_EQ(r.attr(30, 3), 0x07);
  EXPECT_EQ(r.attr(48, 3), 0x07);
  EXPECT_EQ(r.ch(31, 3), 'w');
  EXPECT_EQ(r.machine.video.cursor_x(), 32) << "the cursor after the preset character";
  EXPECT_EQ(r.machine.video.cursor_y(), 3);
  EXPECT_EQ(r.ch(50, 2), 0xDB) << "the background beside the box";
}

struct SearchCase {
  std::string name;
  std::vector<std::string> keys;  // after one Down
  Pos highlight;
};

// The text must be the beginning of a title, and the first such title in the table wins. "work"
// passes over "Word Perfect" and lands on entry 2; "wordS" also passes over "Word", which is too
// short, and lands on entry 6. An emptied field is the beginning of any title, so entry 0 is
// found.
TEST(SpeedSearch, MatchesInTableOrderWithoutRegardToCase) {
  const SearchCase cases[] = {
      {"wo: the first in table order", {"w", "o", "Enter"}, {6, 7}},
      {"WO in capitals", {"W", "O", "Enter"}, {6, 7}},
      {"work", {"w", "o", "r", "k", "Enter"}, {6, 9}},
      {"wordS", {"w", "o", "r", "d", "S", "Enter"}, {23, 5}},
      {"no match leaves the highlight", {"x", "y", "Enter"}, {6, 7}},
      {"a text longer than the title fails", {"c", "a", "l", "c", "s", "Enter"}, {6, 7}},
      {"the deleted preset finds entry 0", {"w", "Backspace", "Enter"}, {6, 5}},
      {"Home gives G", {"Home", "Enter"}, {6, 11}},
      {"F6 gives @, which begins no title", {"F6", "Enter"}, {6, 7}},
      {"a full 17-character title", {"a", "bcdefghijklmnopq", "r", "Enter"}, {23, 7}},
      {"the special slot is never found", {"S", "p", "e", "c", "Enter"}, {6, 7}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig r;
    r.main_menu(kTitles);
    r.config.set_command("C:\\SPECIAL.EXE");
    // Moves off entry 0 first: a failed search then leaves (6, 7), which differs from the (6, 5)
    // that finding entry 0 gives.
    r.host.press("Down");
    for (const auto& k : c.keys) r.host.press(k);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.highlight(), c.highlight) << r.dump();
    // The box is gone and the screen under it is back.
    EXPECT_EQ(r.ch(29, 1), 0xDB);
    EXPECT_EQ(r.ch(31, 3), 0xDB);
    EXPECT_FALSE(r.tqsys()) << "the search never starts the entry";
    EXPECT_EQ(r.machine.video.visible_shape(), platform::CursorShape::none);
  }
}

TEST(SpeedSearch, LeftToRightPlacesAndADirectionWithoutEntries) {
  MenuRig r;
  r.config.menu_direction = 1;
  r.main_menu(kTitles);
  // With four entries to a row, entry 6 is 1 * 4 + 2. Columns lie 17 apart and rows 2, so it
  // stands at 6 + 2 * 17 = 40 and 5 + 1 * 2 = 7.
  r.host.keys({"w", "o", "r", "d", "s", "Enter"});
  EXPECT_TRUE(r.run());
  // Entry 6 left to right: row 1, column 2.
  EXPECT_EQ(r.highlight(), Pos(40, 7)) << r.dump();

  MenuRig none;
  // This direction places no entries. The table still holds Games for "g" to find, but there is no
  // place to highlight, so the highlight goes to the special position, which is read from the
  // program's state.
  none.config.menu_direction = 2;
  none.main_menu(kTitles);
  none.host.keys({"g", "Enter"});
  std::optional<MenuProgram> program;
  EXPECT_TRUE(none.run_then([&] {
    program.emplace(none.machine, none.own_path);
    program->run();
  }));
  ASSERT_TRUE(program);
  EXPECT_EQ(program->state().highlight, kSpecialPosition);
}

TEST(SpeedSearch, EnterAfterASearchStartsTheFoundEntry) {
  MenuRig r;
  r.main_menu(kTitles);
  // The first Enter closes the search on Calc, the second starts it.
  r.host.keys({"c", "Enter", "Enter"});
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.tqsys(), crlf(" ECHO OFF     \nC:\ncd\\\nC.EXE\nC:\ncd\\\ntqm\n"));
}

TEST(SpeedSearch, EscapeRedrawsTheMenuScreenAndASubmenuStays) {
  MenuRig r;
  r.main_menu(kTitles);
  r.menu_file("MENU3.DAT", {{"Doom", "C:\\DOOM.EXE"}, {"Quake", "C:\\Q.EXE"}});
  // Games is entry 3, so the second Enter opens MENU3.DAT. Down reaches Quake, and Escape out of
  // the search draws the submenu afresh with the highlight back on Doom.
  r.host.keys({"g", "Enter", "Enter", "Down", "q", "Escape"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(6, 7, 5), "Quake") << r.dump();
  EXPECT_EQ(r.ch(1, 1), 0xB1) << "in the submenu colours";
  EXPECT_EQ(r.ch(31, 3), 0xB1) << "no box";
  EXPECT_EQ(r.highlight(), Pos(6, 5)) << "a fresh menu screen";

  MenuRig found;
  found.main_menu(kTitles);
  found.menu_file("MENU3.DAT", {{"Doom", "C:\\DOOM.EXE"}, {"Quake", "C:\\Q.EXE"}});
  found.host.keys({"g", "Enter", "Enter", "q", "Enter"});
  EXPECT_TRUE(found.run());
  EXPECT_EQ(found.highlight(), Pos(6, 7)) << "the submenu's own titles are searched\n"
                                          << found.dump();
}

}  // namespace
}  // namespace tq::menu::tests
