// The menu table and its picker: where the titles stand in both menu
// directions, which slot a cell is, and the readers' and writers' failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "setup/setup_program.h"
#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

// Titles and commands both carry the index, so a title read back from the screen or the table
// tells which slot it came from: numbered(3) gives T0, T1 and T2 with the commands C:\P0 to C:\P2.
Entries numbered(int n) {
  Entries e;
  for (int i = 0; i < n; ++i) e.emplace_back("T" + std::to_string(i), "C:\\P" + std::to_string(i));
  return e;
}

TEST(Picker, TitlesStandInTheMenuDirectionSubmenuEntriesInYellow) {
  struct Case {
    int direction;
    int slot;
    int x, y;
  };
  // Cells start at column 7, row 4, and lie 17 columns and 2 rows apart. Direction 0 fills six
  // rows before the next column, direction 1 four columns before the next row. Slot 12 is thus
  // column 12 / 6 = 2, row 0 in direction 0, at (7 + 2 * 17, 4) = (41, 4), but row 12 / 4 = 3,
  // column 0 in direction 1, at (7, 4 + 3 * 2) = (7, 10).
  const Case cases[] = {
      {0, 0, 7, 4},   {0, 1, 7, 6},    {0, 5, 7, 14},  {0, 6, 24, 4},
      {0, 23, 58, 14}, {1, 1, 24, 4},  {1, 3, 58, 4},  {1, 4, 7, 6},
      {1, 23, 58, 14}, {1, 20, 7, 14}, {0, 12, 41, 4}, {1, 12, 7, 10},
  };
  for (const int direction : {0, 1}) {
    SetupRig r;
    Entries entries = numbered(26);
    // The closing "*" makes slot 3 a submenu entry, the one title expected in yellow below.
    entries[3].second = "C:\\X*";
    r.main_menu(entries);
    r.run_piece([&](SetupProgram& s) {
      s.state().config.menu_direction = static_cast<uint16_t>(direction);
      s.draw_main_entry_box(true);
      s.pick_entry();
    });
    for (const Case& c : cases) {
      if (c.direction != direction) continue;
      const std::string title = "T" + std::to_string(c.slot);
      // One character more than the title is read and must be NUL, so that "T1" does not match a
      // cell that holds "T12".
      EXPECT_EQ(r.text(c.x, c.y, static_cast<int>(title.size()) + 1), title + '\0')
          << direction << " slot " << c.slot << "\n" << r.dump();
    }
    // Slot 3 is the fourth row of the first column in direction 0 and the fourth column of the
    // first row in direction 1.
    const auto [x3, y3] = direction == 0 ? std::pair(7, 10) : std::pair(58, 4);
    EXPECT_EQ(r.attr_run(x3, y3, 17), 0x1E) << direction;
    EXPECT_EQ(r.text(7, 16, 16), "Select a submenu");
    EXPECT_EQ(r.attr_run(7, 16, 16), 0x1F);
    EXPECT_EQ(r.ch(5, 2), 0xDA);
    EXPECT_EQ(r.attr(5, 2), 0x1E);
    // Slots 24 and 25 are nowhere.
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(r.text(1, y, 80).find("T24"), std::string::npos);
    // The bar starts on the first cell, in style 2.
    EXPECT_EQ(r.picker_bar(), std::pair(7, 4));
    ASSERT_TRUE(r.state);
    EXPECT_EQ(r.state->highlight_style, 2);
    // The grid ends at slot 23, yet the table must still hold the 25th entry, or a later rewrite
    // of the file would lose it.
    EXPECT_EQ(r.state->table[24].title_text(), "T24");
    EXPECT_TRUE(r.state->table[25 - 1].command_text() == "C:\\P24");
  }
}

TEST(Picker, TheChosenCellIsItsSlotInEitherDirection) {
  struct Case {
    int direction;
    std::vector<std::string_view> keys;
    int slot;
  };
  // The slot is column * 6 + row in direction 0 and row * 4 + column in direction 1. Two Downs and
  // two Rights in direction 1 give 2 * 4 + 2 = 10, while the far corner is 23 in both.
  const Case cases[] = {
      {0, {}, 0},
      {0, {"Down"}, 1},
      {0, {"Right"}, 6},
      {0, {"Right", "Right", "Right", "Down", "Down", "Down", "Down", "Down"}, 23},
      {1, {"Right"}, 1},
      {1, {"Down"}, 4},
      {1, {"Down", "Down", "Right", "Right"}, 10},
      {1, {"Right", "Right", "Right", "Down", "Down", "Down", "Down", "Down"}, 23},
  };
  for (const Case& c : cases) {
    SetupRig r;
    // Only slots 0 to 2 are filled, so most cases choose an empty cell, which must still give its
    // slot number.
    r.main_menu(numbered(3));
    for (auto k : c.keys) r.host.press(k);
    r.host.press("Enter");
    // Stays empty unless pick_entry returns, which tells a picker that never chose from one that
    // chose slot 0.
    std::optional<int> slot;
    r.run_piece([&](SetupProgram& s) {
      s.state().config.menu_direction = static_cast<uint16_t>(c.direction);
      s.draw_main_entry_box(false);
      slot = s.pick_entry();
    });
    ASSERT_TRUE(slot);
    EXPECT_EQ(*slot, c.slot) << c.direction << " after " << c.keys.size() << " keys";
  }
}

TEST(Picker, ASubmenuShowsEveryTitleInWhite) {
  SetupRig r;
  // A has the command "*", which the main menu would show in yellow; in a submenu it must stay
  // white like B.
  r.put("MENU2.DAT", menu_bytes({{"A", "*"}, {"B", "C:\\B"}}));
  r.run_piece([&](SetupProgram& s) { s.draw_submenu_entry_box(submenu_file(2)); });
  EXPECT_EQ(r.attr_run(7, 4, 17), 0x1F) << r.dump();
  EXPECT_EQ(r.text(7, 6, 1), "B");
  EXPECT_EQ(r.ch(1, 1), 0xDB);
  EXPECT_EQ(r.ch(7, 16), 0);
}

TEST(MenuTable, TheMainMenuIsReadHereElseAtTheRoot) {
  SetupRig r;
  r.rig.put_file("TQM.DAT", menu_bytes({{"Root", "C:\\R"}}));
  r.run_piece([&](SetupProgram& s) { s.load_menu_table(kMainMenu); });
  EXPECT_EQ(r.state->table[0].title_text(), "Root");
  SetupRig here;
  here.rig.put_file("TQM.DAT", menu_bytes({{"Root", "C:\\R"}}));
  here.main_menu({{"Here", "C:\\H"}});
  here.run_piece([&](SetupProgram& s) { s.load_menu_table(kMainMenu); });
  EXPECT_EQ(here.state->table[0].title_text(), "Here");
}

TEST(MenuTable, AMissingFileEndsSetupWithItsName) {
  struct Case {
    std::optional<int> submenu;
    const char* message;
  };
  // An empty submenu number stands for the main menu, and the message names the file that was
  // looked for.
  for (const Case& c : {Case{std::nullopt, "Cannot open the file TQM.DAT\n"},
                        Case{3, "Cannot open the file menu3.dat\n"}}) {
    SetupRig r;
    r.host.press("x");
    const bool ran_out =
        r.run_piece([&](SetupProgram& s) { s.load_menu_table(MenuFile{c.submenu}); });
    EXPECT_FALSE(ran_out);
    EXPECT_EQ(r.host.stderr_output(), c.message);
    EXPECT_EQ(r.transition, kProgramEnd);
    EXPECT_EQ(r.attr_run(1, 25, 80), 0x07);
  }
}

// A TQM.DAT here that cannot be replaced is a failure: the root's menu is
// written only for an installation that has none here.
TEST(MenuTable, TheRootsMenuIsWrittenOnlyWhenThereIsNoneHere) {
  namespace fs = std::filesystem;
  const std::string here = menu_bytes({{"Here", "C:\\H"}});
  const std::string root = menu_bytes({{"Root", "C:\\R"}});
  SetupRig r;
  r.main_menu({{"Here", "C:\\H"}});
  r.rig.put_file("TQM.DAT", root);
  const std::string file = r.rig.host_folder() + "/TQMENU/TQM.DAT";
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
  // Starts as none, so the test also fails if the write is never reached.
  platform::DosError e = platform::DosError::none;
  r.run_piece([&](SetupProgram& s) {
    s.load_menu_table(kMainMenu);
    // A copy is edited, so the loaded table in the state keeps its old title.
    formats::MenuTable table = s.state().table;
    table[0].set_title("New");
    e = s.write_menu_table(kMainMenu, table);
  });
  EXPECT_NE(e, platform::DosError::none);
  EXPECT_EQ(r.file("TQM.DAT"), here);
  // A write that fell back to the root would show up here as a changed file.
  EXPECT_EQ(r.rig.file_bytes("TQM.DAT"), root);
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

TEST(MenuTable, WithOnlyTheRootsFileARewriteMakesOneHere) {
  SetupRig r;
  r.rig.put_file("TQM.DAT", menu_bytes({{"Root", "C:\\R"}}));
  r.run_piece([&](SetupProgram& s) {
    s.load_menu_table(kMainMenu);
    // A table without entries is written as a file of no bytes. The file must exist all the same:
    // a missing one would not compare equal to "".
    EXPECT_EQ(s.write_menu_table(kMainMenu, formats::MenuTable{}), platform::DosError::none);
  });
  EXPECT_EQ(r.file("TQM.DAT"), "");
  EXPECT_EQ(r.rig.file_bytes("TQM.DAT"), menu_bytes({{"Root", "C:\\R"}}));
}

}  // namespace
}  // namespace tq::setup::tests
