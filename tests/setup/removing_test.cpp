// Removing programs: the confirmation, the directory question, and the
// submenu files that follow their entries' new slots.
#include <gtest/gtest.h>

#include <filesystem>

#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

constexpr int kAnswerMs = 400;

void choose_removing(SetupRig& r, const char* menu) {
  r.host.keys({"Down", "Down", "Enter"}).press(menu).pause_ms(kAnswerMs);
}

// Slots 1 and 3 are submenu entries with their files.
struct RemoveRig : SetupRig {
  RemoveRig() {
    main_menu({{"A", "C:\\A.EXE"}, {"B", "*"}, {"C", "C:\\C.EXE"}, {"D", "*"}});
    put("MENU1.DAT", "b\r\nC:\\B.EXE\r\n");
    put("MENU3.DAT", "d\r\nC:\\D.EXE\r\n");
  }
};

TEST(Removing, SlotZeroMovesTheSubmenuFilesBehindItUpWithoutAsking) {
  RemoveRig r;
  choose_removing(r, "m");
  r.host.press("Enter").press("y");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"B", "*"}, {"C", "C:\\C.EXE"}, {"D", "*"}}));
  EXPECT_EQ(r.file("MENU0.DAT"), "b\r\nC:\\B.EXE\r\n");
  EXPECT_EQ(r.file("MENU2.DAT"), "d\r\nC:\\D.EXE\r\n");
  EXPECT_FALSE(r.file("MENU1.DAT"));
  EXPECT_FALSE(r.file("MENU3.DAT"));
  // The picker comes again, drawn from the new file, the bar on slot 0.
  EXPECT_EQ(r.text(7, 4, 1), "B") << r.dump();
  EXPECT_EQ(r.picker_bar(), std::pair(7, 4));
}

TEST(Removing, ASubmenuEntryAsksAboutItsFile) {
  {
    RemoveRig r;
    choose_removing(r, "m");
    r.host.keys({"Down", "Enter", "y", "x"});
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.text(7, 16, 45), "This is a directory, continuing will erase   ") << r.dump();
    EXPECT_EQ(r.text(7, 17, 34), "the subdirectoy, continue? (Y/N): ");
    EXPECT_EQ(r.text(7, 16, 32), "This is a directory, continuing ");
  }
  {
    RemoveRig r;
    choose_removing(r, "m");
    r.host.keys({"Down", "Enter", "Y", "Y"});
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\A.EXE"}, {"C", "C:\\C.EXE"}, {"D", "*"}}));
    EXPECT_FALSE(r.file("MENU1.DAT"));
    EXPECT_EQ(r.file("MENU2.DAT"), "d\r\nC:\\D.EXE\r\n");
    EXPECT_FALSE(r.file("MENU3.DAT"));
  }
  {
    RemoveRig r;
    choose_removing(r, "m");
    r.host.keys({"Down", "Enter", "y", "n"});
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\A.EXE"}, {"B", "*"}, {"C", "C:\\C.EXE"},
                                             {"D", "*"}}));
    EXPECT_EQ(r.file("MENU1.DAT"), "b\r\nC:\\B.EXE\r\n");
    EXPECT_EQ(r.file("MENU3.DAT"), "d\r\nC:\\D.EXE\r\n");
    EXPECT_EQ(r.main_bar_row(), 11);
  }
}

TEST(Removing, NoToTheConfirmationChangesNothingOtherKeysAskAgain) {
  RemoveRig r;
  choose_removing(r, "m");
  r.host.keys({"Enter", "x", "Escape", "F1", "n"}).pause_ms(kAnswerMs);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\A.EXE"}, {"B", "*"}, {"C", "C:\\C.EXE"},
                                           {"D", "*"}}));
  EXPECT_EQ(r.main_bar_row(), 11) << r.dump();
  RemoveRig shown;
  choose_removing(shown, "m");
  shown.host.keys({"Enter", "x"});
  EXPECT_TRUE(shown.run());
  EXPECT_EQ(shown.text(7, 16, 31), "Remove selected program (Y/N): ");
  EXPECT_EQ(shown.attr(7, 16), 0x1F);
}

// The directory question for an entry whose file would otherwise pass to
// the entry behind it: a "*" beyond the 25th character, or no "*" at all.
TEST(Removing, AnEntryWithAFileOfItsOwnAsksAboutItWhateverItsCommand) {
  const std::string late_star = "C:\\" + std::string(22, 'X') + "*";
  for (const std::string& command : {late_star, std::string("C:\\B.EXE")}) {
    RemoveRig r;
    r.main_menu({{"A", "C:\\A.EXE"}, {"B", command}, {"C", "*"}, {"D", "*"}});
    r.put("MENU2.DAT", "c\r\nC:\\C.EXE\r\n");
    choose_removing(r, "m");
    r.host.keys({"Down", "Enter", "y", "y"});
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\A.EXE"}, {"C", "*"}, {"D", "*"}}));
    EXPECT_EQ(r.file("MENU1.DAT"), "c\r\nC:\\C.EXE\r\n") << command;
    EXPECT_EQ(r.file("MENU2.DAT"), "d\r\nC:\\D.EXE\r\n");
    EXPECT_FALSE(r.file("MENU3.DAT"));

    RemoveRig no;
    no.main_menu({{"A", "C:\\A.EXE"}, {"B", command}, {"C", "*"}, {"D", "*"}});
    choose_removing(no, "m");
    no.host.keys({"Down", "Enter", "y", "n"});
    EXPECT_TRUE(no.run());
    EXPECT_EQ(no.file("TQM.DAT"),
              menu_bytes({{"A", "C:\\A.EXE"}, {"B", command}, {"C", "*"}, {"D", "*"}}));
    EXPECT_EQ(no.file("MENU1.DAT"), "b\r\nC:\\B.EXE\r\n");
  }
  // Without a file of its own, a late "*" asks nothing, as before.
  RemoveRig r;
  r.main_menu({{"A", "C:\\A.EXE"}, {"B", late_star}, {"C", "*"}, {"D", "*"}});
  std::filesystem::remove(r.rig.host_folder() + "/TQMENU/MENU1.DAT");
  r.put("MENU2.DAT", "c\r\nC:\\C.EXE\r\n");
  choose_removing(r, "m");
  r.host.keys({"Down", "Enter", "y"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\A.EXE"}, {"C", "*"}, {"D", "*"}}));
  EXPECT_EQ(r.file("MENU1.DAT"), "c\r\nC:\\C.EXE\r\n");
  EXPECT_EQ(r.file("MENU2.DAT"), "d\r\nC:\\D.EXE\r\n");
}

TEST(Removing, FromASubmenuTheOnlyEntryLeavesAnEmptyFileAndTheSubmenuIsRemembered) {
  RemoveRig r;
  choose_removing(r, "s");
  r.host.keys({"Down", "Enter"});  // the submenu B in the main menu's picker
  r.host.keys({"Enter", "y"});     // its only entry
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("MENU1.DAT"), "");
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\A.EXE"}, {"B", "*"}, {"C", "C:\\C.EXE"},
                                           {"D", "*"}}));
  // The same submenu again, now empty, its titles all in white on blue.
  EXPECT_EQ(r.ch(7, 4), 0) << r.dump();
  EXPECT_EQ(r.text(7, 16, 16), std::string(16, '\0'));
}

TEST(Removing, AMissingSubmenuFileEndsSetupNamingIt) {
  RemoveRig r;
  r.main_menu({{"A", "C:\\A.EXE"}, {"B", "*"}, {"C", "C:\\C.EXE"}, {"D", "*"}, {"E", "*"}});
  choose_removing(r, "s");
  r.host.keys({"Down", "Down", "Down", "Down", "Enter", "x"});
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.host.stderr_output(), "Cannot open the file menu4.dat\n");
  EXPECT_EQ(r.exit_code(), 0);
}

TEST(Removing, ANonMenuPickedAsTheSubmenuShowsTheMessage) {
  RemoveRig r;
  choose_removing(r, "s");
  r.host.press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(7, 16, 31), "Selected item is NOT a menu    ") << r.dump();
}

// A file of 25 entries loses none: removing any slot brings the 25th into
// the grid.
TEST(Removing, AnySlotRemovedBringsInATwentyFifthEntry) {
  Entries entries;
  for (int i = 0; i < 25; ++i) entries.emplace_back("P" + std::to_string(i), "C:\\P.EXE");
  for (int slot : {23, 0}) {
    SetupRig r;
    r.main_menu(entries);
    choose_removing(r, "m");
    // Slot 23 is the last cell, bottom right in direction 0.
    if (slot == 23) r.host.keys({"Right", "Right", "Right", "Down", "Down", "Down", "Down", "Down"});
    r.host.keys({"Enter", "y"});
    EXPECT_TRUE(r.run());
    Entries kept = entries;
    kept.erase(kept.begin() + slot);
    EXPECT_EQ(r.file("TQM.DAT"), menu_bytes(kept)) << slot;
  }
}

}  // namespace
}  // namespace tq::setup::tests
