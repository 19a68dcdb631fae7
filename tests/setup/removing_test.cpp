// Removing programs: the confirmation, the directory question, and the
// submenu files that follow their entries' new slots.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/sim/failing_host_fs.h"
#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

constexpr int kAnswerMs = 400;

// Two Downs take the main screen's bar from row 7 to row 11; m or s then answers whether the main
// menu or a submenu is meant.
void choose_removing(SetupRig& r, const char* menu) {
  r.host.keys({"Down", "Down", "Enter"}).press(menu).pause_ms(kAnswerMs);
}

// Slots 1 and 3 are submenu entries with their files.
struct RemoveRig : SetupRig {
  // Slots count from 0, and a command of * marks a submenu whose entries are in the MENU file with
  // the slot's number: B in slot 1 has MENU1.DAT.
  RemoveRig() {
    main_menu({{"A", "C:\\A.EXE"}, {"B", "*"}, {"C", "C:\\C.EXE"}, {"D", "*"}});
    put("MENU1.DAT", "b\r\nC:\\B.EXE\r\n");
    put("MENU3.DAT", "d\r\nC:\\D.EXE\r\n");
  }
};

// Without slot 0, B goes from 1 to 0 and D from 3 to 2, so MENU1.DAT becomes MENU0.DAT and
// MENU3.DAT becomes MENU2.DAT. One y is enough, since A is no submenu.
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
    // y confirms the removal; x is no answer to the directory question, which therefore stays on
    // the screen to be read.
    r.host.keys({"Down", "Enter", "y", "x"});
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.text(7, 16, 45), "This is a directory, continuing will erase   ") << r.dump();
    EXPECT_EQ(r.text(7, 17, 34), "the subdirectoy, continue? (Y/N): ");
    EXPECT_EQ(r.text(7, 16, 32), "This is a directory, continuing ");
  }
  {
    RemoveRig r;
    choose_removing(r, "m");
    // With both answers yes, B's own file goes, C has none to move, and D takes its file from slot
    // 3 to slot 2.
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
    // The second answer overrules the first: the menu and both files stay as they were, and the
    // bar is back on row 11 of the main screen.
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
  // The first run has left the question by its n, so a second one stops after x to read the text
  // and its colour.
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
  // An empty string is not the same as no value here: the file must still exist, with no bytes in
  // it.
  EXPECT_EQ(r.file("MENU1.DAT"), "");
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\A.EXE"}, {"B", "*"}, {"C", "C:\\C.EXE"},
                                           {"D", "*"}}));
  // The same submenu again, now empty, its titles all in white on blue.
  EXPECT_EQ(r.ch(7, 4), 0) << r.dump();
  EXPECT_EQ(r.text(7, 16, 16), std::string(16, '\0'));
}

TEST(Removing, AMissingSubmenuFileEndsSetupNamingIt) {
  RemoveRig r;
  // E in slot 4 is a submenu without a MENU4.DAT. Four Downs reach it, because slots run down a
  // column first.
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

namespace fs = std::filesystem;

void make_read_only(SetupRig& r, const char* name) {
  fs::permissions(r.rig.host_folder() + "/TQMENU/" + name, fs::perms::owner_write,
                  fs::perm_options::remove);
}

const Entries kRemoveRigMenu{{"A", "C:\\A.EXE"}, {"B", "*"}, {"C", "C:\\C.EXE"}, {"D", "*"}};

// Every menu file of RemoveRig as it was laid out.
void expect_remove_rig_untouched(const RemoveRig& r, const std::string& why) {
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes(kRemoveRigMenu)) << why;
  EXPECT_EQ(r.file("MENU1.DAT"), "b\r\nC:\\B.EXE\r\n") << why;
  EXPECT_EQ(r.file("MENU3.DAT"), "d\r\nC:\\D.EXE\r\n") << why;
  EXPECT_FALSE(r.file("MENU0.DAT")) << why;
  EXPECT_FALSE(r.file("MENU2.DAT")) << why;
  EXPECT_FALSE(r.rig.file_bytes("TQM.DAT")) << why;  // nothing at the root
  EXPECT_TRUE(r.rig.temporary_files().empty()) << why;
}

// A menu file that cannot be rewritten is told; nothing is written at the
// root instead and no submenu file is renamed.
TEST(RemovingFailures, AReadOnlyMenuFileIsToldAndEveryFileStays) {
  struct Case {
    const char* read_only;
    const char* menu;                            // m or s
    std::initializer_list<std::string_view> keys;  // from the picker on
    const char* message;
  };
  const Case cases[] = {
      {"TQM.DAT", "m", {"Enter", "y"}, "Cannot write the file TQM.DAT"},
      {"MENU1.DAT", "s", {"Down", "Enter", "Enter", "y"}, "Cannot write the file menu1.dat"},
  };
  for (const Case& c : cases) {
    RemoveRig r;
    make_read_only(r, c.read_only);
    choose_removing(r, c.menu);
    r.host.keys(c.keys);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.text(16, 13, static_cast<int>(std::strlen(c.message))), c.message) << r.dump();
    expect_remove_rig_untouched(r, c.read_only);
  }
}

// The removed submenu's file cannot be deleted: the removal is refused and
// the other submenus keep their files.
TEST(RemovingFailures, ASubmenuFileThatCannotBeDeletedRefusesTheRemoval) {
  RemoveRig r;
  make_read_only(r, "MENU1.DAT");
  choose_removing(r, "m");
  r.host.keys({"Down", "Enter", "y", "y"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(16, 13, 26), "Error deleting the submenu") << r.dump();
  expect_remove_rig_untouched(r, "read-only MENU1.DAT");
}

// Each rename of the removal refused in turn. The rewrite's own, at its
// close, is told and changes nothing; a submenu file's asks the DOS error
// question: No ends setup with every file put back, Yes tries again and
// the removal completes.
TEST(RemovingFailures, ARefusedRenameEndsSetupOnNoWithEveryFilePutBack) {
  using platform::sim::FailingHostFs;
  RemoveRig count;
  choose_removing(count, "m");
  count.host.keys({"Enter", "y"});
  count.rig.host_fs->count_only();
  EXPECT_TRUE(count.run());
  const int renames = count.rig.host_fs->calls(FailingHostFs::Step::rename);
  ASSERT_EQ(renames, 3);  // TQM.DAT, MENU1.DAT, MENU3.DAT
  for (int n = 1; n <= renames; ++n) {
    for (const bool retry : {false, true}) {
      const bool asks = n > 1;
      RemoveRig r;
      choose_removing(r, "m");
      r.host.keys({"Enter", "y"});
      if (asks) r.host.press(retry ? "y" : "n").pause_ms(kAnswerMs);
      r.rig.host_fs->fail_at(FailingHostFs::Step::rename, n);
      EXPECT_EQ(r.run(), retry || !asks);
      EXPECT_TRUE(r.rig.host_fs->failed());
      if (!asks) {
        EXPECT_EQ(r.text(16, 13, 29), "Cannot write the file TQM.DAT") << r.dump();
        expect_remove_rig_untouched(r, "the rewrite's rename");
        continue;
      }
      if (!retry) {
        expect_remove_rig_untouched(r, "rename " + std::to_string(n));
        continue;
      }
      EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"B", "*"}, {"C", "C:\\C.EXE"}, {"D", "*"}}));
      EXPECT_EQ(r.file("MENU0.DAT"), "b\r\nC:\\B.EXE\r\n") << n;
      EXPECT_EQ(r.file("MENU2.DAT"), "d\r\nC:\\D.EXE\r\n") << n;
    }
  }
}

// A rename that fails for a reason DOS asks no question about (the new
// name taken meanwhile by another program, a host error) is told in words,
// with the file and the reason, and every file is put back.
TEST(RemovingFailures, ARenameThatFailsIsToldWithTheFileAndTheReason) {
  using platform::HostError;
  using platform::sim::FailingHostFs;
  struct Case {
    int rename;  // the n-th of TQM.DAT, MENU1.DAT, MENU3.DAT
    HostError error;
    const char* message;
  };
  const Case cases[] = {
      {2, HostError::exists, "Cannot rename the file MENU1.DAT (the file exists)"},
      {3, HostError::other, "Cannot rename the file MENU3.DAT (access denied)"},
  };
  for (const Case& c : cases) {
    RemoveRig r;
    choose_removing(r, "m");
    r.host.keys({"Enter", "y"});
    r.rig.host_fs->fail_at(FailingHostFs::Step::rename, c.rename, c.error);
    EXPECT_TRUE(r.run());
    EXPECT_TRUE(r.rig.host_fs->failed());
    EXPECT_EQ(r.text(16, 13, static_cast<int>(std::strlen(c.message))), c.message) << r.dump();
    expect_remove_rig_untouched(r, c.message);
  }
}

// An entry without a title, typed now or found in an old file, stays an
// entry, and so does every entry behind it.
TEST(RemovingUntitled, AnEntryWithoutATitleAndThoseBehindItSurviveARewrite) {
  RemoveRig r;
  r.main_menu({{"", "C:\\A.EXE"}, {"B", "*"}, {"", "C:\\C.EXE"}, {"D", "*"}});
  choose_removing(r, "m");
  r.host.keys({"Down", "Down", "Down", "Enter", "y", "y"});  // D, slot 3
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{" ", "C:\\A.EXE"}, {"B", "*"}, {" ", "C:\\C.EXE"}}));
  EXPECT_EQ(r.file("MENU1.DAT"), "b\r\nC:\\B.EXE\r\n");
  EXPECT_FALSE(r.file("MENU3.DAT"));
}

}  // namespace
}  // namespace tq::setup::tests
