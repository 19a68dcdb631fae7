// The installation from a distribution on A:, as a new user and over an
// installation that is there already: the dialogue, the copies, the two
// questions, TQM.DAT, TQM.BAT, the closing notice and every failure.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "install_rig.h"
#include "platform/disk/host_dir.h"
#include "setup/known_programs.h"

namespace tq::setup::tests {
namespace {

namespace fs = std::filesystem;

// Drives setup through its installation with queued keys, then reads the screen, the host files
// and the current directories. A test lays out files on a fresh rig, queues start() and the keys
// after it, and calls run(), which gives true when the keys run out with setup still waiting and
// false when setup has ended. So a message is read by queuing nothing after it, and a second rig
// queues the key that goes past it. Failures come from host permissions, removed files or a HostFs
// that fails on purpose, put under the machine's disk.
const std::string kComplete = "Installation complete, type \"TQM\" to run.";
const std::string kIncomplete = "Installation incomplete, error(s) during install.";

// A name that is not in the distribution gives an empty string, which compares equal to an empty
// file, so the name must be spelt as in distribution().
std::string dist_file(std::string_view name) {
  for (const auto& [n, bytes] : distribution())
    if (n == name) return bytes;
  return {};
}

// Every distribution file in `folder` of `drive` as it is on A:, except those
// named in `not_copied`, which the caller looks at.
void expect_copies(const InstallRig& ir, std::string_view folder, char drive,
                   const std::vector<std::string>& not_copied = {"TIMER.EXE"}) {
  // TIMER.EXE is left out by default because it is copied only after a Yes to the joke. The ASSERT
  // below ends this helper alone: after a missing copy the remaining files go unchecked, but the
  // calling test carries on.
  for (const auto& [name, bytes] : distribution()) {
    const auto copy = ir.file(std::string(folder) + name, drive);
    if (std::find(not_copied.begin(), not_copied.end(), name) != not_copied.end()) continue;
    ASSERT_TRUE(copy) << name;
    // Compared as a bool, so that a mismatch prints the file's name and not its raw bytes.
    EXPECT_TRUE(*copy == bytes) << name;
  }
}

TEST(Installation, ThePathDialogueOffersTheCurrentHardDriveOrC) {
  struct Case {
    const char* drives;
    int current;  // 0 = A:
    const char* path;
  };
  // With A: current the offer falls back to C:; with D: (3) or C: (2) current it is that drive.
  for (const Case c : {Case{"C", 0, "C:\\TQMENU"}, Case{"CD", 3, "D:\\TQMENU"},
                       Case{"C", 2, "C:\\TQMENU"}}) {
    InstallRig ir(c.drives);
    ir.r.rig.disk.select_drive(c.current);
    // One Enter takes the choice the main bar starts on, and the run stops in the path field.
    ir.r.host.press("Enter");
    EXPECT_TRUE(ir.r.run());
    auto& r = ir.r;
    EXPECT_EQ(r.ch(12, 8), 0xC9) << r.dump();
    EXPECT_EQ(r.ch(68, 17), 0xBC);
    EXPECT_EQ(r.attr(12, 12), 0x4F);
    // The frame stands in columns 12 and 68, so the inside is 13 to 67, which is 55 cells.
    EXPECT_EQ(r.attr_run(13, 9, 55), 0x4F);
    EXPECT_EQ(r.text(27, 17, 27), "Press ESC to return to Main");
    EXPECT_EQ(r.text(13, 9, 23), "Enter path for TQ MENU ");
    EXPECT_EQ(r.text(13, 10, 20), std::string("Default:  ") + c.path + " ") << c.path;
    // The default is 9 characters; the tenth cell must still be 0, so nothing stands after it in
    // the field.
    EXPECT_EQ(r.text(13, 11, 10), std::string(c.path) + '\0');
    // The cursor waits on the first character of the default, which is why Delete, pressed nine
    // times, empties the field in a later test.
    EXPECT_EQ(r.machine.video.cursor_x(), 13);
    EXPECT_EQ(r.machine.video.cursor_y(), 11);
  }
}

TEST(Installation, ANewUserAcceptingTheDefaultOnDriveAGetsCTqmenu) {
  InstallRig ir;
  ir.start();
  ir.r.host.keys({"n", "n"});  // no joke, no search
  EXPECT_TRUE(ir.r.run());
  auto& r = ir.r;
  // The closing notice over the background, waiting for its key.
  EXPECT_EQ(r.text(18, 13, static_cast<int>(kComplete.size())), kComplete) << r.dump();
  EXPECT_EQ(r.text(11, 12, 59), std::string(59, '\0')) << "no search, nothing said of one";
  EXPECT_EQ(r.attr(18, 13), 0x74);
  EXPECT_EQ(r.ch(10, 11), 0xDA);
  EXPECT_EQ(r.attr(10, 11), 0x7E);
  EXPECT_EQ(r.ch(1, 1), 0xDB);
  expect_copies(ir, "TQMENU/", 'C');
  EXPECT_FALSE(ir.file("TQMENU/TIMER.EXE"));
  EXPECT_EQ(ir.file("TQM.BAT"), loader_batch("C:", "CD\\TQMENU"));
  // An empty string means a file of no bytes. A file that was never made gives no value and would
  // fail here.
  EXPECT_EQ(ir.file("TQMENU/TQM.DAT"), "");
  // The installation directory stays current; nothing else was written.
  EXPECT_EQ(r.rig.disk.current_path(), "C:\\TQMENU");
  EXPECT_EQ(ir.names_in(""), (std::vector<std::string>{"TQM.BAT", "TQMENU"}));
  // Nine distribution files, without TIMER.EXE, and TQM.DAT.
  EXPECT_EQ(ir.names_in("TQMENU").size(), 10u);
  EXPECT_EQ(ir.file("README.BAT", 'A'), dist_file("README.BAT"));

  // The notice's key: the main screen, on the choice that led here.
  InstallRig again;
  again.start();
  again.r.host.keys({"n", "n", "Enter"});
  EXPECT_TRUE(again.r.run());
  EXPECT_EQ(again.r.main_bar_row(), 7) << again.r.dump();
}

// A copied file moves the bar by its size divided by 1555, rounded up: 1555 bytes give one half
// cell, 1556 give two. The nine files give 12 half cells, so 6 of the 53 cells are full when the
// joke question comes. A Yes copies TIMER.EXE for one more, 13 or 6 and a half cells; a No adds
// two, 14 or 7 cells.
TEST(Installation, TheBarMovesOneHalfCellPerStarted1555BytesAndTheJokeIsCopiedOnRequest) {
  InstallRig at_joke;
  at_joke.start();
  EXPECT_TRUE(at_joke.r.run());
  // 2 + 3 + 1 + 1 + 1 (1555 bytes are one mark) + 1 + 1 + 1 + 1 half cells.
  EXPECT_EQ(at_joke.bar(), std::string(6, '#') + std::string(47, '.')) << at_joke.r.dump();
  EXPECT_EQ(at_joke.r.attr_run(14, 16, 53), 0x1F);
  const std::string question = "Would you like to play a joke if anyone tries to guess password (Y/N): ";
  EXPECT_EQ(at_joke.r.text(5, 13, static_cast<int>(question.size())), question);
  // The copy box stays, its lines cleared.
  EXPECT_EQ(at_joke.r.ch(1, 20), 0xC9);
  EXPECT_EQ(at_joke.r.attr(1, 20), 0x1E);
  EXPECT_EQ(at_joke.r.attr_run(2, 21, 78), 0x1F);
  EXPECT_EQ(at_joke.r.text(2, 22, 78), std::string(78, ' '));

  InstallRig joke;
  joke.start();
  joke.r.host.press("y");
  EXPECT_TRUE(joke.r.run());
  EXPECT_EQ(joke.r.text(16, 13, 53), "You can see the joke if you fail the password 3 times")
      << joke.r.dump();
  EXPECT_EQ(joke.bar(), std::string(6, '#') + "|" + std::string(46, '.'));
  EXPECT_EQ(joke.file("TQMENU/TIMER.EXE"), dist_file("TIMER.EXE"));

  // The joke is promised only when its program was copied.
  InstallRig no_timer;
  fs::remove(fs::path(no_timer.r.rig.host_folder('A')) / "TIMER.EXE");
  no_timer.start();
  // The "y" asks for the joke, and the "x" answers the message about the missing source, so the
  // screen read below is the one after it.
  no_timer.r.host.press("y").press("x");
  EXPECT_TRUE(no_timer.r.run());
  // The whole screen is searched, so the promise may not appear on any row.
  EXPECT_EQ(no_timer.r.dump().find("You can see the joke"), std::string::npos) << no_timer.r.dump();
  EXPECT_FALSE(no_timer.file("TQMENU/TIMER.EXE"));

  // A No to the joke stands for two steps.
  InstallRig no_joke;
  no_joke.start();
  no_joke.r.host.press("n");
  EXPECT_TRUE(no_joke.r.run());
  EXPECT_EQ(no_joke.bar(), std::string(7, '#') + std::string(46, '.')) << no_joke.r.dump();
}

TEST(Installation, BlanksAndTrailingBackslashesAreTakenOutOfThePath) {
  InstallRig ir("CD");
  // Blanks go from the middle as well as the ends, and the last backslash goes too, which leaves
  // D:\MyMenu.
  ir.start(" D:\\My Menu\\ ");
  ir.r.host.keys({"n", "n"});
  EXPECT_TRUE(ir.r.run());
  EXPECT_EQ(ir.r.text(18, 13, static_cast<int>(kComplete.size())), kComplete) << ir.r.dump();
  expect_copies(ir, "MYMENU/", 'D');
  // The batch keeps the letters as they were typed, while the folder made and the current path are
  // in upper case. The batch goes to the root of the drive installed on, so C: gets none.
  EXPECT_EQ(ir.file("TQM.BAT", 'D'), loader_batch("D:", "CD\\MyMenu"));
  EXPECT_FALSE(ir.file("TQM.BAT", 'C'));
  EXPECT_EQ(ir.r.rig.disk.current_path(), "D:\\MYMENU");
}

TEST(Installation, TheLoaderBatchChangesToTheDirectoryAndOneLevelIsMade) {
  struct Case {
    const char* typed;
    const char* drive_line;
    const char* cd_line;
    const char* folder;  // where the files go, host-relative on D:
  };
  const Case cases[] = {
      {"D:\\UTIL\\MENU", "D:", "CD\\UTIL\\MENU", "UTIL/MENU/"},
      {"d:\\util\\menu\\\\", "D:", "CD\\util\\menu", "UTIL/MENU/"},
      {"D:\\", "D:", "CD\\", ""},
      {"D:", "D:", "CD\\", ""},
  };
  for (const Case& c : cases) {
    InstallRig ir("CD");
    // UTIL has to be there first: setup makes only the last level, here MENU.
    fs::create_directories(fs::path(ir.r.rig.host_folder('D')) / "UTIL");
    ir.start(c.typed);
    ir.r.host.keys({"n", "n"});
    EXPECT_TRUE(ir.r.run());
    EXPECT_EQ(ir.file("TQM.BAT", 'D'), loader_batch(c.drive_line, c.cd_line)) << c.typed;
    expect_copies(ir, c.folder, 'D');
  }
}

TEST(Installation, PathsThatCannotBeMadeAreRefusedWithTheirMessage) {
  struct Case {
    const char* typed;
    const char* message;
  };
  // Three blanks count as an empty path because blanks are taken out before the check. TOOLONGNAME
  // has 11 letters, more than the 8 a DOS name allows before its dot.
  const Case cases[] = {
      {"", "You must enter a path"},
      {"   ", "You must enter a path"},
      {"D:\\NEW\\MENU", "Invalid path name"},  // only the last level is made
      {"X", "Invalid path name"},
      {"Q:\\TQMENU", "Invalid path name"},  // a drive that is not there
      {"Q:", "Invalid path name"},
      {"TQMENU", "Invalid path name"},  // relative: TQM.BAT could not find it
      {"C:TQMENU", "Invalid path name"},
      {"D:\\TOOLONGNAME", "Invalid path name"},
  };
  for (const Case& c : cases) {
    InstallRig ir("CD");
    ir.r.host.press("Enter");
    // The field opens holding C:\TQMENU, so nine Deletes at its start empty it before the path is
    // typed.
    for (int i = 0; i < 9; ++i) ir.r.host.press("Delete");
    ir.r.host.type(c.typed);
    ir.r.host.press("Enter");
    // The continue question comes only for a path that is not empty.
    if (std::string_view(c.message) != "You must enter a path") ir.r.host.press("y");
    EXPECT_TRUE(ir.r.run());
    EXPECT_EQ(ir.r.text(16, 13, static_cast<int>(std::strlen(c.message))), c.message)
        << c.typed << "\n" << ir.r.dump();
    EXPECT_EQ(ir.r.attr(16, 13), 0x74);
    // Nothing was made or written anywhere, and setup stays where it was,
    // so the editors keep their files.
    EXPECT_TRUE(ir.names_in("", 'C').empty()) << c.typed;
    EXPECT_TRUE(ir.names_in("", 'D').empty()) << c.typed;
    EXPECT_EQ(ir.r.rig.disk.current_path(), "C:\\") << c.typed;
    // The current directory of each drive is compared, not just that of the current drive, so a
    // refused path may not leave D: moved either.
    EXPECT_EQ(ir.r.rig.disk.current_directories_text(), "A:\\;C:\\;D:\\") << c.typed;
  }
}

TEST(Installation, NoToContinueAndEscapeInTheFieldLeaveWithNothingDone) {
  for (const char* key : {"n", "N"}) {
    InstallRig ir;
    // The "x" is neither yes nor no, so the question must still be waiting when the "n" arrives.
    ir.r.host.keys({"Enter", "Enter", "x", key});
    EXPECT_TRUE(ir.r.run());
    EXPECT_EQ(ir.r.main_bar_row(), 7) << ir.r.dump();
    EXPECT_TRUE(ir.names_in("").empty());
  }
  for (const char* key : {"Escape", "F9", "F10"}) {
    InstallRig ir;
    ir.r.host.keys({"Enter", key});
    EXPECT_TRUE(ir.r.run());
    EXPECT_EQ(ir.r.main_bar_row(), 7) << key << "\n" << ir.r.dump();
    EXPECT_TRUE(ir.names_in("").empty());
  }
  // Any other key at the continue question asks again.
  InstallRig ir;
  ir.r.host.keys({"Enter", "Enter", "x", "Escape"});
  EXPECT_TRUE(ir.r.run());
  // The question is 34 characters long; the 35th cell must be 0, so neither the "x" nor the Escape
  // was echoed.
  EXPECT_EQ(ir.r.text(13, 12, 35), std::string("Would you like to continue (Y/N): ") + '\0');
}

// The first answer is for the colours, the second for the joke. No search is offered, since the
// user's TQM.DAT stays. The bar would reach 12 half cells with everything copied; tqm.cfg kept
// takes one away and the No to the joke adds two, so it ends at 13, six cells and a half.
TEST(Installation, AnInstallationThereAlreadyKeepsItsSettingsAndMenuAndAsksAboutColors) {
  for (const bool keep : {true, false}) {
    InstallRig ir;
    ir.put("TQMENU/COLORS.INF", "old colours, 21 bytes");
    // The name is in lower case on the host, so setup has to find it without regard to case and
    // must not put a second TQM.CFG beside it.
    ir.put("TQMENU/tqm.cfg", "old settings");
    ir.put("TQMENU/TQM.DAT", "Editor\r\nC:\\ED.EXE\r\n");
    ir.put("TQMENU/TQPASS.DAT", "old passwords");
    ir.start();
    ir.r.host.keys({keep ? "y" : "n", "n"});
    EXPECT_TRUE(ir.r.run());
    EXPECT_EQ(ir.r.text(16, 13, 34), std::string("Old \"TQM.DAT\" was NOT overwritten") + '\0')
        << ir.r.dump();
    EXPECT_EQ(ir.file("TQMENU/tqm.cfg"), "old settings");
    EXPECT_EQ(ir.file("TQMENU/TQM.DAT"), "Editor\r\nC:\\ED.EXE\r\n");
    EXPECT_EQ(ir.file("TQMENU/COLORS.INF"),
              keep ? std::string("old colours, 21 bytes") : dist_file("COLORS.INF"));
    // The password file is replaced without a question, unlike the settings and the menu.
    EXPECT_EQ(ir.file("TQMENU/TQPASS.DAT"), dist_file("TQPASS.DAT"));
    // Yes keeps the old file and still moves the bar one step; tqm.cfg
    // kept moves it none.
    EXPECT_EQ(ir.bar(), std::string(6, '#') + "|" + std::string(46, '.'));
  }
}

TEST(Installation, InstallingWhereSetupRunsFromCopiesNothingAndStillMovesTheBar) {
  // These three are not laid out, so whatever the rig itself has under those names stays; its
  // SETUP.EXE is empty, as the last check shows.
  const auto lay_out = [](SetupRig& r) {
    for (const auto& [name, bytes] : distribution())
      if (name != "COLORS.INF" && name != "TQM.CFG" && name != "SETUP.EXE") r.put(name, bytes);
  };
  // 23 + 37 + 13 + 13 + 16, tqm.cfg kept, then colors, passwords and readme.
  SetupRig at_joke;
  lay_out(at_joke);
  at_joke.host.keys({"Enter", "Enter", "y"});
  EXPECT_TRUE(at_joke.run());
  std::string bar;
  for (int x = 14; x <= 66; ++x) bar += static_cast<char>(at_joke.ch(x, 16));
  // The steps add up to 102 + 3 = 105 half cells, which is 52 full cells and a half one in the
  // 53rd. The same files copied from A: give far fewer, so these steps do not come from the file
  // sizes.
  EXPECT_EQ(bar, std::string(52, '\xDB') + '\xDD') << at_joke.dump();

  // Three more for the joke: the full bar stays full, off the frame.
  SetupRig r;
  lay_out(r);
  r.host.keys({"Enter", "Enter", "y", "y"});
  EXPECT_TRUE(r.run());
  bar.clear();
  for (int x = 14; x <= 66; ++x) bar += static_cast<char>(r.ch(x, 16));
  // 105 + 3 = 108 half cells would need 54 cells, one more than the bar has, so the drawing must
  // stop at column 66.
  EXPECT_EQ(bar, std::string(53, '\xDB')) << r.dump();
  EXPECT_EQ(r.ch(67, 16), 0);
  EXPECT_EQ(r.ch(68, 16), 0xBA);
  for (const auto& [name, bytes] : distribution()) {
    if (name == "COLORS.INF" || name == "TQM.CFG") continue;
    // Copying a file onto itself could empty it, so the bytes are compared even though nothing
    // should have been written.
    EXPECT_EQ(r.file(name), name == "SETUP.EXE" ? std::string() : bytes) << name;
  }
}

TEST(Installation, TwentyFiveProgramsFoundGiveTwentyFourEntries) {
  InstallRig ir("CD");
  for (const KnownProgram& p : kKnownPrograms) {
    // Drops the drive, colon and backslash, so that C:\wp51\wp.exe becomes wp51/wp.exe under the
    // host folder of D:.
    std::string relative(p.path.substr(3));
    std::replace(relative.begin(), relative.end(), '\\', '/');
    ir.put(relative, "program", 'D');
  }
  ir.start();
  // No joke, then a search of D:, another search of D:, and no third one. The second finds the
  // same programs again, which is what takes the count past the size of the menu.
  ir.r.host.keys({"n", "y", "d", "Enter", "y", "d", "Enter", "n"});
  EXPECT_TRUE(ir.r.run());
  ASSERT_TRUE(ir.r.state);
  // The counter goes one past the 24 entries the menu holds, so it must not be used as a number of
  // entries without a limit.
  EXPECT_EQ(ir.r.state->install.found_programs, 25);
  Entries expected;
  for (int round = 0; round < 2; ++round)
    for (const KnownProgram& p : kKnownPrograms) {
      // The break leaves only the inner loop, but a later round meets the same test on its first
      // program and adds nothing.
      if (expected.size() == 24) break;
      expected.emplace_back(std::string(p.title), "D" + std::string(p.path.substr(1)));
    }
  EXPECT_EQ(ir.file("TQMENU/TQM.DAT"), menu_bytes(expected));
}

TEST(Installation, TheClosingNoticeSaysWhatTheSearchFoundOrThatItFoundNothing) {
  struct Case {
    std::vector<std::string> keys;
    std::string line;
  };
  const Case cases[] = {
      {{"n", "y", "d", "Enter", "n"}, "Found 2 programs: Vim, htop"},
      // Two drives: what both gave.
      {{"n", "y", "c", "Enter", "y", "d", "Enter", "n"}, "Found 2 programs: Vim, htop"},
      {{"n", "y", "c", "Enter", "n"}, "The search found none of the programs it knows."},
  };
  for (const Case& c : cases) {
    InstallRig ir("CD");
    // Only D: has programs, so the case that searches C: and then D: must show the same total as
    // D: alone, and the one that searches only C: finds none.
    ir.put("usr/bin/vim", "program", 'D');
    ir.put("usr/bin/htop", "program", 'D');
    ir.start();
    for (const std::string& k : c.keys) ir.r.host.press(k);
    EXPECT_TRUE(ir.r.run());
    auto& r = ir.r;
    // The line is centred on column 40: "Found 2 programs: Vim, htop" has 27 characters, so it
    // starts at 40 - 13 = 27.
    const int x = 40 - static_cast<int>(c.line.size()) / 2;
    EXPECT_EQ(r.text(x, 12, static_cast<int>(c.line.size())), c.line) << r.dump();
    EXPECT_EQ(r.attr(x, 12), 0x74);
    EXPECT_EQ(r.text(18, 13, static_cast<int>(kComplete.size())), kComplete);
  }
}

TEST(Installation, AMenuEditedBeforeDoesNotReachTheNewTqmDat) {
  InstallRig ir;
  // The old menu lies on A:, where setup runs, and not in the target, so the installation still
  // counts as new.
  ir.put("TQM.DAT", "Editor\r\nC:\\ED.EXE\r\nShell\r\nC:\\COMMAND.COM\r\n", 'A');
  // "Edit a menu item" reads the menu into the table; Escape leaves it.
  for (int i = 0; i < 5; ++i) ir.r.host.press("Down");
  ir.r.host.keys({"Enter", "Escape", "Escape"});
  ir.start();
  ir.r.host.keys({"n", "n"});
  EXPECT_TRUE(ir.r.run());
  EXPECT_EQ(ir.r.text(18, 13, static_cast<int>(kComplete.size())), kComplete) << ir.r.dump();
  // The entries read by the editor are still in memory when the installation begins. Unless the
  // table is emptied first, Editor and Shell would be written here.
  EXPECT_EQ(ir.file("TQMENU/TQM.DAT"), "");
}

TEST(Installation, AMissingSourceFileIsReportedSkippedAndTheInstallationIncomplete) {
  // Both runs need the same layout: one stops at the message, the other goes on to the closing
  // notice. The old readme in the target shows that a source that cannot be opened does not cost
  // the user the copy already there.
  const auto rig = [] {
    auto ir = std::make_unique<InstallRig>();
    fs::remove(fs::path(ir->r.rig.host_folder('A')) / "README.BAT");
    ir->put("TQMENU/README.BAT", "old readme");
    return ir;
  };
  auto at_message = rig();
  at_message->start();
  EXPECT_TRUE(at_message->r.run());
  EXPECT_EQ(at_message->r.text(16, 13, 23), "Cannot open source file") << at_message->r.dump();
  // The copy box names both paths in upper case.
  EXPECT_EQ(at_message->r.text(5, 22, 22), std::string("Copying A:\\README.BAT") + '\0');
  EXPECT_EQ(at_message->r.text(5, 23, 24), std::string("To C:\\TQMENU\\README.BAT") + '\0');
  EXPECT_EQ(at_message->r.attr_run(2, 22, 78), 0x1F);
  const auto& tones = at_message->r.host.tones();
  // Without two tones the index size() - 2 would wrap round, so the test has to stop here.
  ASSERT_GE(tones.size(), 2u);
  EXPECT_EQ(tones[tones.size() - 2].hz, 300);
  EXPECT_EQ(tones[tones.size() - 2].ms, 130);
  EXPECT_EQ(tones.back().hz, 180);
  EXPECT_EQ(tones.back().ms, 200);

  auto ir = rig();
  ir->start();
  // The "x" answers the message; the two "n" are for the joke and the search, which are still
  // asked after a file was skipped.
  ir->r.host.keys({"x", "n", "n"});
  EXPECT_TRUE(ir->r.run());
  EXPECT_EQ(ir->r.text(16, 13, static_cast<int>(kIncomplete.size())), kIncomplete)
      << ir->r.dump();
  EXPECT_EQ(ir->r.text(16, 14, 36), "It may still run, type \"TQM\" to run.");
  EXPECT_EQ(ir->file("TQMENU/README.BAT"), "old readme");
  expect_copies(*ir, "TQMENU/", 'C', {"TIMER.EXE", "README.BAT"});
  // The loader batch is written even though a file is missing, in keeping with the notice that it
  // may still run.
  EXPECT_EQ(ir->file("TQM.BAT"), loader_batch("C:", "CD\\TQMENU"));
}

// A read that fails, at every read of an installation in turn: no part of a
// source file is ever kept as its copy, and an installation that says it is
// complete has every file.
TEST(Installation, AFailedReadNeverLeavesPartOfAFileAsItsCopy) {
  using Step = platform::sim::FailingHostFs::Step;
  InstallRig counted;
  counted.start();
  counted.r.host.keys({"n", "n"});
  // This run lets the reads through and only counts them, so that the loop below can fail each in
  // turn.
  counted.r.rig.host_fs->count_only();
  EXPECT_TRUE(counted.r.run());
  const int reads = counted.r.rig.host_fs->calls(Step::read);
  // Guards the loop: with no reads counted it would not run once, and the test would pass without
  // checking anything.
  ASSERT_GE(reads, static_cast<int>(distribution().size()));
  for (int n = 1; n <= reads; ++n) {
    SCOPED_TRACE("read " + std::to_string(n));
    InstallRig ir;
    ir.start();
    ir.r.host.keys({"x", "n", "n"});
    ir.r.rig.host_fs->fail_at(Step::read, n);
    // The result is left unchecked, because what has to hold for each n is the state of the files
    // and the notice, not how far setup came.
    ir.r.run();
    EXPECT_TRUE(ir.r.rig.host_fs->failed());
    for (const auto& [name, bytes] : distribution()) {
      const auto copy = ir.file("TQMENU/" + name);
      // A missing copy is allowed, a partial one is not. The size is read only when the check
      // fails, and then there is a copy to ask.
      EXPECT_TRUE(!copy || *copy == bytes) << name << ": " << copy->size() << " bytes of "
                                           << bytes.size();
    }
    if (ir.r.text(18, 13, static_cast<int>(kComplete.size())) == kComplete)
      expect_copies(ir, "TQMENU/", 'C');
  }
}

TEST(Installation, AReadOnlyProgramInTheTargetIsReportedAndLeftAsItWas) {
  InstallRig ir;
  ir.put("TQMENU/TQMENU.EXE", "old menu");
  // With the write permission gone, setup has to treat the program as protected and not replace
  // it, even though the folder itself can be written.
  fs::permissions(fs::path(ir.r.rig.host_folder('C')) / "TQMENU/TQMENU.EXE",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ir.start();
  ir.r.host.keys({"x", "n", "n"});
  EXPECT_TRUE(ir.r.run());
  EXPECT_EQ(ir.r.text(16, 13, static_cast<int>(kIncomplete.size())), kIncomplete) << ir.r.dump();
  EXPECT_EQ(ir.file("TQMENU/TQMENU.EXE"), "old menu");
  expect_copies(ir, "TQMENU/", 'C', {"TIMER.EXE", "TQMENU.EXE"});

  InstallRig at_message;
  at_message.put("TQMENU/TQMENU.EXE", "old menu");
  fs::permissions(fs::path(at_message.r.rig.host_folder('C')) / "TQMENU/TQMENU.EXE",
                  fs::perms::owner_read);
  at_message.start();
  EXPECT_TRUE(at_message.r.run());
  EXPECT_EQ(at_message.r.text(16, 13, 30), "Cannot create destination file")
      << at_message.r.dump();
}

TEST(Installation, AReadOnlyTargetFolderAsksTheDosErrorQuestionAndNoEndsSetup) {
  InstallRig ir;
  const auto folder = fs::path(ir.r.rig.host_folder('C')) / "TQMENU";
  fs::create_directories(folder);
  // Without the write permission the folder can be entered and read, but no file can be made in
  // it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  ir.start();
  EXPECT_TRUE(ir.r.run());
  EXPECT_EQ(ir.r.text(23, 13, 35), "DOS error, retry operation? (Y/N): ") << ir.r.dump();

  InstallRig no;
  const auto no_folder = fs::path(no.r.rig.host_folder('C')) / "TQMENU";
  fs::create_directories(no_folder);
  fs::permissions(no_folder, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string before = no.r.rig.disk.current_directories_text();
  no.start();
  no.r.host.press("n");
  // A No ends setup at once, so run() gives false; the exit code is still 0.
  EXPECT_FALSE(no.r.run());
  EXPECT_EQ(no.r.exit_code(), 0);
  // Setup ends where it was, not in the folder it could not fill.
  EXPECT_EQ(no.r.rig.disk.current_path(), "C:\\");
  EXPECT_EQ(no.r.rig.disk.current_directories_text(), before);
  // A whole row is back to light grey on black, so setup has cleared its colours from the screen
  // before ending.
  EXPECT_EQ(no.r.attr_run(1, 13, 80), 0x07);
  EXPECT_TRUE(no.names_in("TQMENU").empty());
  EXPECT_FALSE(no.file("TQM.BAT"));
}

// A disk that fills up in the middle of the second file created.
class FillsUp : public platform::HostFs {
 public:
  platform::HostError create_new(const std::string& path, uint32_t permissions, int& fd) override {
    const auto e = HostFs::create_new(path, permissions, fd);
    // Only files really created are counted. The handle of the second is remembered, and from then
    // on writes to it fail while other files are written as usual.
    if (e == platform::HostError::none && ++creates_ == 2) failing_fd_ = fd;
    return e;
  }
  platform::HostError close(int fd) override {
    // Handles are numbers used again: only the file that failed fails.
    if (fd == failing_fd_) failing_fd_ = -1;
    return HostFs::close(fd);
  }
  platform::HostError write(int fd, std::span<const uint8_t> bytes, size_t& written) override {
    if (fd != failing_fd_) return HostFs::write(fd, bytes, written);
    // Half of the bytes do reach the file before the error: of 1000, 500 are stored and reported
    // in written. That leaves a real partial file for setup to clear away.
    HostFs::write(fd, bytes.first(bytes.size() / 2), written);
    return platform::HostError::no_space;
  }

 private:
  int creates_ = 0;
  // -1 is never the handle of an open file, so no write fails until the second create.
  int failing_fd_ = -1;
};

TEST(Installation, ACopyFailingHalfwayLeavesTheOldProgramWholeAndNoCompleteNotice) {
  // The disk must outlive the run; the rig's machine keeps pointing at it.
  const auto run = [](InstallRig& ir, platform::Disk& disk,
                      std::initializer_list<std::string_view> keys) {
    // The second file created is the copy of SETUP.EXE, so an old one is put there to see whether
    // it survives.
    ir.put("TQMENU/SETUP.EXE", "old setup");
    ir.r.machine.attach(disk, ir.r.exec);
    ir.start();
    ir.r.host.keys(keys);
    EXPECT_TRUE(ir.r.run());
  };
  // Each rig needs a disk of its own, because FillsUp counts creates over its whole life. The
  // drive map names the rig's host folders, so ir.file() sees what was written through it.
  const auto filling_disk = [](InstallRig& ir) {
    return std::make_unique<platform::Disk>(
        platform::DriveMap{{'A', ir.r.rig.host_folder('A')}, {'C', ir.r.rig.host_folder('C')}},
        std::make_shared<FillsUp>());
  };
  InstallRig at_message;
  auto disk1 = filling_disk(at_message);
  run(at_message, *disk1, {});
  EXPECT_EQ(at_message.r.text(16, 13, 30), "Cannot create destination file")
      << at_message.r.dump();

  InstallRig ir;
  auto disk2 = filling_disk(ir);
  run(ir, *disk2, {"x", "n", "n"});
  EXPECT_EQ(ir.r.text(16, 13, static_cast<int>(kIncomplete.size())), kIncomplete) << ir.r.dump();
  EXPECT_EQ(ir.file("TQMENU/SETUP.EXE"), "old setup");
  expect_copies(ir, "TQMENU/", 'C', {"TIMER.EXE", "SETUP.EXE"});
  // No half-written file is left beside it either.
  for (const auto& name : ir.names_in("TQMENU")) EXPECT_NE(name[0], '.') << name;
  // The old SETUP.EXE counts among the ten, with the eight other files and TQM.DAT.
  EXPECT_EQ(ir.names_in("TQMENU").size(), 10u);
}

TEST(Installation, ALoaderBatchThatCannotBeWrittenMakesTheInstallationIncomplete) {
  InstallRig ir;
  ir.put("TQM.BAT", "user's own");
  fs::permissions(fs::path(ir.r.rig.host_folder('C')) / "TQM.BAT", fs::perms::owner_read);
  ir.start();
  ir.r.host.keys({"n", "n"});
  EXPECT_TRUE(ir.r.run());
  EXPECT_EQ(ir.r.text(16, 13, 37), "Cannot create main batch file TQM.BAT") << ir.r.dump();
  InstallRig notice;
  notice.put("TQM.BAT", "user's own");
  fs::permissions(fs::path(notice.r.rig.host_folder('C')) / "TQM.BAT", fs::perms::owner_read);
  notice.start();
  // The "x" answers the message about TQM.BAT, and the closing notice comes after it.
  notice.r.host.keys({"n", "n", "x"});
  EXPECT_TRUE(notice.r.run());
  EXPECT_EQ(notice.r.text(16, 13, static_cast<int>(kIncomplete.size())), kIncomplete)
      << notice.r.dump();
  EXPECT_EQ(notice.file("TQM.BAT"), "user's own");
}

// A disk that refuses the n-th file created.
class RefusesCreate : public platform::HostFs {
 public:
  explicit RefusesCreate(int n) : n_(n) {}
  platform::HostError create_new(const std::string& path, uint32_t permissions, int& fd) override {
    // Attempts are counted, and only the n-th is refused; the ones before and after it go through
    // to the host.
    if (++creates_ == n_) return platform::HostError::other;
    return HostFs::create_new(path, permissions, fd);
  }

 private:
  int n_;
  int creates_ = 0;
};

TEST(Installation, AnUnreadableTqmDatIsStillTheUsersAndStays) {
  InstallRig ir;
  ir.put("TQMENU/TQM.DAT", "Editor\r\nC:\\ED.EXE\r\n");
  // The file can be written but not read. Setup must go by the file being there: taking a failed
  // read for a missing file would overwrite the user's menu.
  fs::permissions(fs::path(ir.r.rig.host_folder('C')) / "TQMENU/TQM.DAT", fs::perms::owner_write);
  ir.start();
  ir.r.host.keys({"n"});
  EXPECT_TRUE(ir.r.run());
  EXPECT_EQ(ir.r.text(16, 13, 33), "Old \"TQM.DAT\" was NOT overwritten") << ir.r.dump();
  // The read permission is given back so that the test itself can read the file.
  fs::permissions(fs::path(ir.r.rig.host_folder('C')) / "TQMENU/TQM.DAT", fs::perms::owner_read);
  EXPECT_EQ(ir.file("TQMENU/TQM.DAT"), "Editor\r\nC:\\ED.EXE\r\n");
}

TEST(Installation, ATqmDatThatCannotBeMadeEndsSetupWithItsMessage) {
  InstallRig ir;
  // The nine files copied, then TQM.DAT.
  platform::Disk disk({{'A', ir.r.rig.host_folder('A')}, {'C', ir.r.rig.host_folder('C')}},
                      std::make_shared<RefusesCreate>(10));
  ir.r.machine.attach(disk, ir.r.exec);
  const std::string before = disk.current_path();
  ir.start();
  ir.r.host.keys({"n", "n", "x"});
  EXPECT_FALSE(ir.r.run()) << ir.r.dump();
  EXPECT_EQ(ir.r.host.stderr_output(), "Cannot open the file TQM.DAT\n");
  // Setup ends at TQM.DAT, before it comes to the loader batch, so none may be there.
  EXPECT_FALSE(ir.file("TQM.BAT"));
  // The menu, reading its files when setup ends, finds them where it left.
  EXPECT_EQ(disk.current_path(), before);
}

}  // namespace
}  // namespace tq::setup::tests

namespace tq::setup::tests {
namespace {

// A drive whose folder is not there the first time it is looked at, as a
// diskette drive that was not ready.
class NotReadyOnce : public platform::HostFs {
 public:
  explicit NotReadyOnce(std::string root) : root_(std::move(root)) {}
  platform::HostError stat(const std::string& path, platform::HostStat& out) override {
    // Only the drive's root folder is missed, and only once; paths below it and later looks go to
    // the host as usual.
    if (path == root_ && misses_ > 0) {
      --misses_;
      return platform::HostError::not_found;
    }
    return HostFs::stat(path, out);
  }

 private:
  std::string root_;
  int misses_ = 1;
};

TEST(Installation, ADosErrorWhileMakingTheDirectoryCurrentIsRetriedFromTheDriveOn) {
  for (const bool retry : {true, false}) {
    InstallRig ir("CD");
    const std::string d = ir.r.rig.host_folder('D');
    // The root given to NotReadyOnce is the same string as in the drive map, because stat compares
    // the two as text.
    platform::Disk disk({{'A', ir.r.rig.host_folder('A')}, {'C', ir.r.rig.host_folder('C')},
                         {'D', d}},
                        std::make_shared<NotReadyOnce>(d));
    ir.r.machine.attach(disk, ir.r.exec);
    ir.start("D:\\TQMENU");
    // With a "y" the two "n" answer the joke and the search. With an "n" setup ends at once and
    // they are never used.
    ir.r.host.keys({retry ? "y" : "n", "n", "n"});
    EXPECT_EQ(ir.r.run(), retry);
    ASSERT_FALSE(ir.r.host.tones().empty());
    EXPECT_EQ(ir.r.host.tones().front().hz, 1000);
    if (retry) {
      EXPECT_EQ(ir.r.text(18, 13, static_cast<int>(kComplete.size())), kComplete) << ir.r.dump();
      expect_copies(ir, "TQMENU/", 'D');
      EXPECT_EQ(ir.file("TQM.BAT", 'D'), loader_batch("D:", "CD\\TQMENU"));
    } else {
      EXPECT_EQ(ir.r.exit_code(), 0);
      // The No came before the directory was made, so D: must still be empty.
      EXPECT_TRUE(ir.names_in("", 'D').empty());
      EXPECT_EQ(disk.current_path(), "C:\\");
    }
  }
}

}  // namespace
}  // namespace tq::setup::tests
