// Adding programs: the form, the refused command, submenus, and the bytes
// that reach the menu files.
#include <gtest/gtest.h>

#include <filesystem>

#include "setup/setup_program.h"
#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

// A question's echoed answer stays 300 ms, and keys typed meanwhile would
// overflow the keyboard's buffer of 15.
constexpr int kAnswerMs = 400;

// From the main screen's first choice down to "Add programs to Menu".
void choose_adding(SetupRig& r) {
  r.host.keys({"Down", "Enter"});
}

struct AddRig : SetupRig {
  AddRig() {
    rig.put_file("T/HELLO.EXE", "");
    main_menu({{"Editor", "C:\\T\\HELLO.EXE"}, {"Tools", "*"}});
  }
};

TEST(Adding, BlanksLeaveTheCommandAndStayInTheTitle) {
  AddRig r;
  choose_adding(r);
  // The blank after the backslash, the one inside HEL LO and the trailing one are all dropped from
  // the command, giving C:\T\HELLO.EXE. The title keeps its leading blank and its double blank.
  r.host.press("m").pause_ms(kAnswerMs).type("C:\\T\\ HEL LO.EXE ").press("Enter").type(" My  Prog").press("Enter");
  // The next form comes empty; Escape there keeps what was added.
  r.host.press("Escape");
  // True means setup was still waiting for a key when the script ran out, so the screen checks
  // below see the state after the last key.
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Editor", "C:\\T\\HELLO.EXE"},
                                           {"Tools", "*"},
                                           {" My  Prog", "C:\\T\\HELLO.EXE"}}));
  // Bar row 9 shows that the form was left for the main screen; the tests below use the same
  // check.
  EXPECT_EQ(r.main_bar_row(), 9) << r.dump();
}

TEST(Adding, OptionsBehindTheProgramPathKeepTheirBlanks) {
  AddRig r;
  choose_adding(r);
  // Blanks count differently in the two parts: the one in HEL LO goes, the two before -d shrink to
  // one, the two between -d and 10 stay, and the one at the very end goes.
  r.host.press("m").pause_ms(kAnswerMs).type("C:\\T\\HEL LO.EXE  -d  10 C:\\X Y ").press("Enter");
  r.host.type("Top").press("Enter").press("Escape");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Editor", "C:\\T\\HELLO.EXE"},
                                           {"Tools", "*"},
                                           {"Top", "C:\\T\\HELLO.EXE -d  10 C:\\X Y"}}));
}

TEST(Adding, TheFormShowsItsTextsAndFields) {
  AddRig r;
  choose_adding(r);
  r.host.press("M").pause_ms(kAnswerMs);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(26, 9, 28), "Enter path for new program: ") << r.dump();
  EXPECT_EQ(r.text(26, 12, 29), "Enter title for new program: ");
  EXPECT_EQ(r.text(23, 17, 36), "F1=Pop-Up dir     ESC=Return to Main");
  EXPECT_EQ(r.text(27, 8, 23), "Directory is: MAIN MENU");
  // The label's 14 characters start in column 27, so the menu's name starts in column 41.
  EXPECT_EQ(r.attr_run(41, 8, 9), 0x1E);
  // The command field covers columns 12 to 68; column 69, checked next, already has the form's own
  // colour.
  EXPECT_EQ(r.attr_run(12, 10, 57), 0x4F);
  EXPECT_EQ(r.attr(69, 10), 0x1F);
  EXPECT_EQ(r.attr_run(12, 13, 17), 0x4F);
  EXPECT_EQ(r.ch(10, 7), 0xDA);
  EXPECT_EQ(r.attr(10, 7), 0x0E);
  // The cursor waits on the first cell of the command field, so typing can start at once.
  EXPECT_EQ(r.machine.video.cursor_x(), 12);
  EXPECT_EQ(r.machine.video.cursor_y(), 10);
}

TEST(Adding, ARefusedCommandIsShownAgainAfterYes) {
  AddRig r;
  choose_adding(r);
  r.host.press("m").pause_ms(kAnswerMs).type("C:\\T\\NO PE.EXE").press("Enter");
  // The message box waits for a key; the question takes only Y or N.
  r.host.keys({"x", "Escape", "F10", "y"}).pause_ms(kAnswerMs);
  EXPECT_TRUE(r.run());
  // As typed: the user corrects the path without typing the rest again.
  EXPECT_EQ(r.text(12, 10, 14), "C:\\T\\NO PE.EXE") << r.dump();
  EXPECT_EQ(r.machine.video.cursor_x(), 12);
  const std::vector<platform::sim::ToneRecord>& tones = r.host.tones();
  // Exactly two tones: the refusal sounds a high one and a low one, and the keys ignored at the
  // question add none. The assert also guards the indexing below.
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(std::pair(tones[0].hz, tones[0].ms), std::pair(300, int64_t{130}));
  EXPECT_EQ(std::pair(tones[1].hz, tones[1].ms), std::pair(180, int64_t{200}));
  EXPECT_EQ(r.file("TQM.DAT"),
            menu_bytes({{"Editor", "C:\\T\\HELLO.EXE"}, {"Tools", "*"}}));
}

// Three runs of the same refusal, each script ending one stage further or at another answer: at
// the message, after the answer n, and at the question itself. A run shows only the screen its
// script stopped on, so each stage needs a rig of its own.
TEST(Adding, TheRefusalShowsItsMessageAndQuestion) {
  AddRig r;
  choose_adding(r);
  r.host.press("m").pause_ms(kAnswerMs).type("C:\\T\\NOPE.EXE").press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(16, 13, 36), "File does not exist, check spelling ") << r.dump();
  EXPECT_EQ(r.attr(16, 13), 0x74);
  AddRig q;
  choose_adding(q);
  q.host.press("m").pause_ms(kAnswerMs).type("C:\\T\\NOPE.EXE").press("Enter").press("x").press("n");
  EXPECT_TRUE(q.run());
  EXPECT_EQ(q.main_bar_row(), 9) << q.dump();
  AddRig shown;
  choose_adding(shown);
  shown.host.press("m").pause_ms(kAnswerMs).type("C:\\T\\NOPE.EXE").press("Enter").press("x");
  EXPECT_TRUE(shown.run());
  EXPECT_EQ(shown.text(20, 13, 36), "Add another program to Menu? (Y/N): ") << shown.dump();
}

TEST(Adding, AStarMakesASubmenuEntryWithoutAFileTest) {
  AddRig r;
  choose_adding(r);
  // No file called * exists, yet the form goes straight on to the title. The star is written as
  // the entry's command.
  r.host.press("m").pause_ms(kAnswerMs).type("*").press("Enter").type("Games").press("Enter").press("Escape");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Editor", "C:\\T\\HELLO.EXE"},
                                           {"Tools", "*"},
                                           {"Games", "*"}}));
}

TEST(Adding, ToASubmenuNamedByItsEntryItsFileIsMadeAndRemembered) {
  AddRig r;
  choose_adding(r);
  // The picker: Tools is slot 1, one down in the first column.
  r.host.press("s").pause_ms(kAnswerMs).keys({"Down", "Enter"});
  r.host.type("C:\\T\\HELLO.EXE").press("Enter").type("Hi").press("Enter").pause_ms(kAnswerMs);
  // The second program is typed with no new trip through the picker, because the form stays on the
  // chosen submenu. The bar at the end of the command does not hinder the file test and is written
  // to the file as typed.
  r.host.type("C:\\T\\HELLO.EXE|").press("Enter").type("Hi direct").press("Enter");
  EXPECT_TRUE(r.run());
  // Tools is slot 1 of the main menu, hence MENU1.DAT.
  EXPECT_EQ(r.file("MENU1.DAT"),
            menu_bytes({{"Hi", "C:\\T\\HELLO.EXE"}, {"Hi direct", "C:\\T\\HELLO.EXE|"}}));
  // The form names the submenu by its entry's title, 17 cells.
  EXPECT_EQ(r.text(27, 8, 19), "Directory is: Tools") << r.dump();
  // Tools fills columns 41 to 45; from column 46 on the field is empty but still coloured, up to
  // column 57.
  EXPECT_EQ(r.ch(46, 8), 0);
  EXPECT_EQ(r.attr_run(41, 8, 17), 0x1E);
}

TEST(Adding, APickedEntryWithoutAStarIsNotAMenu) {
  AddRig r;
  choose_adding(r);
  // Enter without moving picks slot 0, Editor, whose command is a program and not a star.
  r.host.press("s").pause_ms(kAnswerMs).press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(7, 16, 31), "Selected item is NOT a menu    ") << r.dump();
  AddRig after;
  choose_adding(after);
  after.host.press("s").pause_ms(kAnswerMs).press("Enter").press("x");
  EXPECT_TRUE(after.run());
  EXPECT_EQ(after.main_bar_row(), 9);
}

TEST(Adding, ASubmenuCannotHoldASubmenu) {
  AddRig r;
  choose_adding(r);
  // The star is refused as soon as the command is entered, before a title is asked for.
  r.host.press("s").pause_ms(kAnswerMs).keys({"Down", "Enter"}).type("*").press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(16, 13, 43), "Submenus may only be added to the main menu") << r.dump();
  AddRig after;
  choose_adding(after);
  after.host.press("s").pause_ms(kAnswerMs).keys({"Down", "Enter"}).type("*").press("Enter");
  after.host.press("x");
  EXPECT_TRUE(after.run());
  EXPECT_EQ(after.main_bar_row(), 9);
  // Choosing a submenu does not create its file; only an added entry does.
  EXPECT_FALSE(after.file("MENU1.DAT"));
}

// A 25th entry would be shown by neither setup nor the menu: the 24th goes
// in, then the menu is full before another form is typed.
TEST(Adding, TheTwentyFourthEntryFillsTheMenuAndAFullMenuTakesNoMore) {
  AddRig r;
  Entries entries;
  // P0 to P22 make 23 entries, leaving room for one. They replace the two entries AddRig wrote.
  for (int i = 0; i < 23; ++i) entries.emplace_back("P" + std::to_string(i), "C:\\T\\HELLO.EXE");
  r.main_menu(entries);
  choose_adding(r);
  r.host.press("m").pause_ms(kAnswerMs).type("C:\\T\\HELLO.EXE").press("Enter").type("Last").press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(16, 13, 17), "This menu is full") << r.dump();
  entries.emplace_back("Last", "C:\\T\\HELLO.EXE");
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes(entries));
  AddRig after;
  after.main_menu(entries);
  choose_adding(after);
  // With 24 entries already there the box comes in place of the form, so x closes it instead of
  // being typed into a field.
  after.host.press("m").pause_ms(kAnswerMs).press("x");
  EXPECT_TRUE(after.run());
  EXPECT_EQ(after.main_bar_row(), 9) << after.dump();
  EXPECT_EQ(after.file("TQM.DAT"), menu_bytes(entries));
}

// Accepted without a title, the entry is written under a blank title, so
// the next rewrite of the file keeps it and the menu can choose it.
TEST(Adding, AnEmptyTitleIsWrittenAsABlank) {
  AddRig r;
  choose_adding(r);
  r.host.press("m").pause_ms(kAnswerMs).type("C:\\T\\HELLO.EXE").press("Enter").press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Editor", "C:\\T\\HELLO.EXE"},
                                           {"Tools", "*"},
                                           {" ", "C:\\T\\HELLO.EXE"}}));
}

TEST(Adding, AHandEditedFileGetsItsLastLineEndedAndKeepsItsEndMark) {
  const std::string added = "New\r\nC:\\T\\HELLO.EXE\r\n";
  // In the first case the last line has no CR LF, so one is added before the new entry; otherwise
  // the new title would run on from the command. In the second, the Ctrl-Z must stay the last
  // byte, as DOS text ends there and an entry behind it would be lost.
  const std::pair<std::string, std::string> cases[] = {
      {"Editor\r\nC:\\T\\HELLO.EXE", "Editor\r\nC:\\T\\HELLO.EXE\r\n" + added},
      {"Editor\r\nC:\\T\\HELLO.EXE\r\n\x1a", "Editor\r\nC:\\T\\HELLO.EXE\r\n" + added + "\x1a"},
  };
  for (const auto& [before, after] : cases) {
    AddRig r;
    r.put("TQM.DAT", before);
    choose_adding(r);
    r.host.press("m").pause_ms(kAnswerMs).type("C:\\T\\HELLO.EXE").press("Enter");
    r.host.type("New").press("Enter");
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.file("TQM.DAT"), after);
  }
}

TEST(Adding, WithTheMainMenuOnlyAtTheRootANewOneIsMadeHere) {
  AddRig r;
  r.rig.put_file("TQM.DAT", menu_bytes({{"Root", "*"}}));
  // AddRig has already written a menu in the TQMENU folder; it must go so that only the root's
  // file is left.
  std::filesystem::remove(r.rig.host_folder() + "/TQMENU/TQM.DAT");
  choose_adding(r);
  r.host.press("m").pause_ms(kAnswerMs).type("C:\\T\\HELLO.EXE").press("Enter").type("Here").press("Enter");
  EXPECT_TRUE(r.run());
  // The new file holds just the added entry: the root's menu is neither copied into it nor
  // changed.
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"Here", "C:\\T\\HELLO.EXE"}}));
  EXPECT_EQ(r.rig.file_bytes("TQM.DAT"), menu_bytes({{"Root", "*"}}));
}

TEST(FileExists, TheRunMarksAndAnythingBehindABlankAreNoPartOfThePath) {
  SetupRig r;
  r.rig.put_file("T/HELLO.EXE", "");
  struct Case {
    const char* path;
    bool exists;
  };
  // Without a blank before it, /x belongs to the path, so that file is not found, while the same
  // switch behind a blank is ignored. Letter case does not matter, and a folder such as C:\T does
  // not count as a file.
  const Case cases[] = {
      {"C:\\T\\HELLO.EXE", true},       {"C:\\T\\HELLO.EXE|", true},
      {"C:\\T\\HELLO.EXE;", true},      {"C:\\T\\HELLO.EXE;|", true},
      {"C:\\T\\HELLO.EXE /x", true},    {"c:\\t\\hello.exe", true},
      {"C:\\T\\HELLO.EXE/x", false},    {"C:\\T\\NOPE.EXE", false},
      {"", false},                      {"C:\\T", false},
      {"Q:\\HELLO.EXE", false},
  };
  std::vector<bool> got;
  r.run_piece([&](SetupProgram& s) {
    for (const Case& c : cases) got.push_back(s.file_exists(c.path));
  });
  // Without this check a piece that never ran would leave the list empty and the loop below would
  // pass without testing anything.
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], cases[i].exists) << cases[i].path;
}

}  // namespace
}  // namespace tq::setup::tests
