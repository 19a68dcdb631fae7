// Editing menu items: the form filled from the slot, the replace question,
// and the slot kept in the rewritten file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

// Longer than the question box's pause after an answer, so the keys that follow are not typed into
// that pause.
constexpr int kAnswerMs = 400;

void choose_editing(SetupRig& r, const char* menu) {
  for (int i = 0; i < 5; ++i) r.host.press("Down");
  r.host.press("Enter").press(menu).pause_ms(kAnswerMs);
}

// Slots 0 and 2 are programs; the command * makes slot 1 a submenu, with its entries in MENU1.DAT.
// Both programs exist on the disk because the form refuses a command whose file it cannot find.
struct EditRig : SetupRig {
  EditRig() {
    rig.put_file("T/HELLO.EXE", "");
    rig.put_file("T/OTHER.EXE", "");
    main_menu({{"Hello", "C:\\T\\HELLO.EXE"}, {"Sub", "*"}, {"Other", "C:\\T\\OTHER.EXE"}});
    put("MENU1.DAT", menu_bytes({{"In sub", "C:\\T\\HELLO.EXE"}}));
  }
};

// Clears the field of `n` characters from its start (cursor at the start).
void clear_field(SetupRig& r, int n) {
  // Del pulls the rest of the text to the cursor, which stays put, so n must be at least the
  // length of the text to empty the field.
  for (int i = 0; i < n; ++i) r.host.press("Del");
}

TEST(Editing, TheFormHoldsTheOldEntryAndReplacingKeepsTheSlot) {
  EditRig r;
  choose_editing(r, "m");
  r.host.keys({"Down", "Down", "Enter"});  // Other, slot 2
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(26, 9, 28), "Enter new path for program: ") << r.dump();
  EXPECT_EQ(r.text(26, 12, 29), "Enter new title for program: ");
  EXPECT_EQ(r.text(12, 10, 14), "C:\\T\\OTHER.EXE");
  EXPECT_EQ(r.text(12, 13, 5), "Other");

  EditRig e;
  choose_editing(e, "m");
  e.host.keys({"Down", "Down", "Enter"});
  clear_field(e, 14);
  // The blank typed inside the path is dropped from the stored command, while the one in the title
  // below is kept.
  e.host.type("C:\\T\\ HELLO.EXE").press("Enter");
  clear_field(e, 5);
  e.host.type("Hi there").press("Enter").press("y").pause_ms(kAnswerMs);
  EXPECT_TRUE(e.run());
  EXPECT_EQ(e.file("TQM.DAT"), menu_bytes({{"Hello", "C:\\T\\HELLO.EXE"},
                                           {"Sub", "*"},
                                           {"Hi there", "C:\\T\\HELLO.EXE"}}));
  // Back in the picker of the same menu.
  EXPECT_EQ(e.text(7, 8, 8), "Hi there") << e.dump();
}

TEST(Editing, NoToReplaceWritesNothing) {
  EditRig r;
  choose_editing(r, "m");
  // The first Enter picks Hello, the next two accept its path and title as they are, and n answers
  // the replace question.
  r.host.keys({"Enter", "Enter", "Enter", "n"}).pause_ms(kAnswerMs);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Hello", "C:\\T\\HELLO.EXE"},
                                           {"Sub", "*"},
                                           {"Other", "C:\\T\\OTHER.EXE"}}));
  // After a No the main screen comes back on the editing row, whereas a Yes returns to the picker.
  EXPECT_EQ(r.main_bar_row(), 17);
}

TEST(Editing, ALongCommandIsCutToTheFieldAndStoredCut) {
  EditRig r;
  // The direct-run mark ends the program's path for the file test.
  const std::string long_command = "C:\\T\\HELLO.EXE|" + std::string(60, 'o');
  r.main_menu({{"Long", long_command}});
  choose_editing(r, "m");
  r.host.keys({"Enter", "Enter", "Enter", "y"}).pause_ms(kAnswerMs);
  EXPECT_TRUE(r.run());
  // The command has 14 + 1 + 60 = 75 characters and the field holds 57, so 42 of the 60 letters
  // are left. Accepting the form untouched is enough to store the shortened text.
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Long", long_command.substr(0, 57)}}));
}

// An empty cell anywhere behind the last entry gives the first free slot,
// where the menu shows it.
TEST(Editing, AnEmptyCellBehindTheLastEntryIsWrittenAtTheFirstFreeSlot) {
  for (const int downs : {3, 4, 5}) {
    EditRig r;
    choose_editing(r, "m");
    for (int i = 0; i < downs; ++i) r.host.press("Down");
    r.host.press("Enter");
    r.host.type("C:\\T\\HELLO.EXE").press("Enter").type("New").press("Enter").press("y");
    r.host.pause_ms(kAnswerMs);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Hello", "C:\\T\\HELLO.EXE"},
                                             {"Sub", "*"},
                                             {"Other", "C:\\T\\OTHER.EXE"},
                                             {"New", "C:\\T\\HELLO.EXE"}}))
        << downs;
    EXPECT_EQ(r.text(7, 10, 3), "New") << r.dump();
  }
}

// An empty title line, and the one blank that setup stores for an entry given
// no title: the field starts empty, so the typed title is all there is.
TEST(Editing, AnEmptyTitleInTheMiddleIsLoadedAndGivingItATitleRestoresTheRest) {
  for (const char* none : {"", " "}) {
    EditRig r;
    r.main_menu({{"Hello", "C:\\T\\HELLO.EXE"}, {none, "C:\\T\\OTHER.EXE"}, {"Last", "C:\\T\\HELLO.EXE"}});
    choose_editing(r, "m");
    r.host.keys({"Down", "Enter", "Enter"}).type("Found").press("Enter").press("y");
    r.host.pause_ms(kAnswerMs);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Hello", "C:\\T\\HELLO.EXE"},
                                             {"Found", "C:\\T\\OTHER.EXE"},
                                             {"Last", "C:\\T\\HELLO.EXE"}}))
        << "title '" << none << "'";
  }
}

TEST(Editing, ARefusedCommandAsksToEditAnother) {
  EditRig r;
  choose_editing(r, "m");
  r.host.press("Enter");
  clear_field(r, 14);
  // The program does not exist, so the title is never asked for; x dismisses the refusal, and then
  // the question comes up.
  r.host.type("C:\\NOPE.EXE").press("Enter").press("x");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(25, 13, 30), "Edit another menu item (Y/N): ") << r.dump();
  EditRig again;
  choose_editing(again, "m");
  again.host.press("Enter");
  clear_field(again, 14);
  again.host.type("C:\\NOPE.EXE").press("Enter").press("x").press("y").pause_ms(kAnswerMs);
  EXPECT_TRUE(again.run());
  // A Yes opens the picker again with the bar on the first entry.
  EXPECT_EQ(again.picker_bar(), std::pair(7, 4)) << again.dump();
}

TEST(Editing, ASubmenuEntryIsEditedInItsFileUnderItsTitle) {
  EditRig r;
  choose_editing(r, "s");
  r.host.keys({"Down", "Enter"});  // Sub
  r.host.press("Enter");           // In sub
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(27, 8, 17), "Directory is: Sub") << r.dump();
  EditRig e;
  choose_editing(e, "s");
  // Down and Enter choose Sub, the next Enter picks its only entry, and the last accepts the path,
  // which leaves the cursor in the title field.
  e.host.keys({"Down", "Enter", "Enter", "Enter"});
  clear_field(e, 6);
  e.host.type("Changed").press("Enter").press("y").pause_ms(kAnswerMs);
  EXPECT_TRUE(e.run());
  EXPECT_EQ(e.file("MENU1.DAT"), menu_bytes({{"Changed", "C:\\T\\HELLO.EXE"}}));
  // The same submenu's picker again.
  EXPECT_EQ(e.text(7, 4, 7), "Changed") << e.dump();
}

TEST(Editing, ANonMenuAsTheSubmenuShowsTheMessage) {
  EditRig r;
  choose_editing(r, "s");
  // The bar is on Hello, whose command is a program and not *, so there is no submenu to open.
  r.host.press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(15, 17, 27), "Selected item is NOT a menu") << r.dump();
}

TEST(Editing, ASubmenuTurnedIntoAProgramOffersToDeleteItsFile) {
  for (const char* answer : {"y", "n"}) {
    EditRig r;
    choose_editing(r, "m");
    r.host.keys({"Down", "Enter"});
    // A submenu's command is the single character *, so one Del empties the field.
    clear_field(r, 1);
    r.host.type("C:\\T\\OTHER.EXE").press("Enter").press("Enter").press("y").pause_ms(kAnswerMs);
    // This answers the second question, whether to delete the submenu's file; the y before it only
    // confirmed the replacement.
    r.host.press(answer).pause_ms(kAnswerMs);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Hello", "C:\\T\\HELLO.EXE"},
                                             {"Sub", "C:\\T\\OTHER.EXE"},
                                             {"Other", "C:\\T\\OTHER.EXE"}}))
        << answer;
    // The entry becomes a program with either answer; only MENU1.DAT depends on it, and n keeps
    // that file.
    EXPECT_EQ(r.file("MENU1.DAT").has_value(), *answer == 'n') << answer;
  }
}

// The submenu file goes only with a rewrite that went through: a TQM.DAT
// that cannot be written keeps the file, and a file that cannot be deleted
// puts the old TQM.DAT back. Either is told.
TEST(Editing, ASubmenuFileIsDeletedOnlyWithTheRewrite) {
  struct Case {
    const char* read_only;
    const char* message;
  };
  for (const Case c : {Case{"TQM.DAT", "Cannot write the file TQM.DAT"},
                       Case{"MENU1.DAT", "Error deleting the submenu"}}) {
    EditRig r;
    std::filesystem::permissions(r.rig.host_folder() + "/TQMENU/" + c.read_only,
                                 std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    choose_editing(r, "m");
    r.host.keys({"Down", "Enter"});
    clear_field(r, 1);
    r.host.type("C:\\T\\OTHER.EXE").press("Enter").press("Enter").press("y").pause_ms(kAnswerMs);
    r.host.press("y").pause_ms(kAnswerMs);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.text(16, 13, static_cast<int>(std::strlen(c.message))), c.message) << r.dump();
    EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Hello", "C:\\T\\HELLO.EXE"},
                                             {"Sub", "*"},
                                             {"Other", "C:\\T\\OTHER.EXE"}}))
        << c.read_only;
    EXPECT_EQ(r.file("MENU1.DAT"), menu_bytes({{"In sub", "C:\\T\\HELLO.EXE"}})) << c.read_only;
    EXPECT_FALSE(r.rig.file_bytes("TQM.DAT")) << c.read_only;  // nothing at the root
  }
}

TEST(Editing, ASubmenuEntryThatStaysASubmenuKeepsItsFileWithoutAQuestion) {
  EditRig r;
  choose_editing(r, "m");
  r.host.keys({"Down", "Enter", "Enter"});  // Sub, its command "*" kept
  clear_field(r, 3);
  r.host.type("Games").press("Enter").press("y").pause_ms(kAnswerMs);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Hello", "C:\\T\\HELLO.EXE"},
                                           {"Games", "*"},
                                           {"Other", "C:\\T\\OTHER.EXE"}}))
      << r.dump();
  EXPECT_EQ(r.file("MENU1.DAT"), menu_bytes({{"In sub", "C:\\T\\HELLO.EXE"}}));
}

}  // namespace
}  // namespace tq::setup::tests
