// Starting an entry: the hand-off through tqsys.bat byte for byte, the "Now
// Loading" notice, submenus, direct runs and the starts that are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "menu_rig.h"
#include "platform/disk/disk.h"

namespace tq::menu::tests {
namespace {

using Pos = std::pair<int, int>;
namespace fs = std::filesystem;

// Builds the expected tqsys.bat with LF ends and lets crlf turn them into the CRLF of the real
// file. The blanks after ECHO OFF count, as the comparison is byte for byte. The last three lines
// go back to the home drive's root and start tqm again.
std::string seven_lines(std::string_view drive, std::string_view dir, std::string_view program,
                        std::string_view home = "C:") {
  return crlf(" ECHO OFF     \n" + std::string(drive) + "\n" + std::string(dir) + "\n" +
              std::string(program) + "\n" + std::string(home) + "\ncd\\\ntqm\n");
}

TEST(HandOff, WordPerfectWritesTheSevenLinesAndEnds) {
  MenuRig r;
  r.main_menu({{"Word Perfect", "C:\\WP51\\WP.EXE"}});
  r.host.press("Enter");
  // The result of run is false once the menu program has ended, and true when the keys are used up
  // and it still waits for input.
  EXPECT_FALSE(r.run()) << "the program ended";
  EXPECT_EQ(r.exit_code(), 0);
  EXPECT_EQ(r.tqsys(), " ECHO OFF     \r\nC:\r\ncd\\WP51\r\nWP.EXE\r\nC:\r\ncd\\\r\ntqm\r\n");
  // The notice: a single frame over a box in the main colours, the text
  // centred on the title, on an otherwise cleared screen.
  EXPECT_EQ(r.text(27, 12, 26), " Now Loading Word Perfect ") << r.dump();
  // The box takes columns 15 to 65, 51 in all. The 26 characters of text begin at 40 - 13 = 27.
  EXPECT_EQ(r.attr_run(15, 12, 51), 0x1F);
  // Inside the box the cells beside the text hold character 0, not a blank, so a comparison with a
  // space would fail here.
  EXPECT_EQ(r.ch(16, 12), 0);
  EXPECT_EQ(r.ch(15, 11), 0xDA);
  EXPECT_EQ(r.ch(65, 11), 0xBF);
  EXPECT_EQ(r.ch(15, 13), 0xC0);
  EXPECT_EQ(r.ch(65, 13), 0xD9);
  EXPECT_EQ(r.ch(40, 13), 0xC4);
  EXPECT_EQ(r.ch(65, 12), 0xB3);
  EXPECT_EQ(r.attr_run(1, 1, 80), 0x07);
  // The cursor is left visible at the start of the bottom line for whatever runs after the menu.
  EXPECT_EQ(r.machine.video.cursor_x(), 1);
  EXPECT_EQ(r.machine.video.cursor_y(), 25);
  EXPECT_EQ(r.machine.video.visible_shape(), platform::CursorShape::normal);
}

struct HandOffCase {
  std::string command;
  platform::DosVersion dos;
  std::string expected;
};

TEST(HandOff, CommandsAndDosVersions) {
  const HandOffCase cases[] = {
      {"C:\\WP51\\WP.EXE;", {6, 22}, seven_lines("C:", "cd\\WP51", "WP.EXE")},
      {"D:\\UTIL\\GO.BAT", {3, 20}, seven_lines("D:", "cd\\UTIL", "command /c D:\\UTIL\\GO.BAT")},
      {"D:\\UTIL\\GO.BAT", {3, 30}, seven_lines("D:", "cd\\UTIL", "call D:\\UTIL\\GO.BAT")},
      {"D:\\UTIL\\GO.BAT", {2, 11}, seven_lines("D:", "cd\\UTIL", "command /c D:\\UTIL\\GO.BAT")},
      {"D:\\UTIL\\GO.BAT", {4, 0}, seven_lines("D:", "cd\\UTIL", "call D:\\UTIL\\GO.BAT")},
      {"C:\\X\\ABCDEFGH.EXE /PARAM", {6, 22}, seven_lines("C:", "cd\\X", "ABCDEFGH.EXE /PARAM")},
      // A batch file marked for a direct run still goes through tqsys.bat.
      {"C:\\BIN\\RUN.BAT|", {6, 22}, seven_lines("C:", "cd\\BIN", "call C:\\BIN\\RUN.BAT")},
  };
  for (const HandOffCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " DOS " << c.dos.major << "." << c.dos.minor);
    MenuRig r;
    r.exec.set_dos_version(c.dos);
    r.main_menu({{"Entry", c.command}});
    r.host.press("Enter");
    EXPECT_FALSE(r.run());
    EXPECT_EQ(r.tqsys(), c.expected);
  }
}

TEST(HandOff, SubmenuEntryOpensItsSubmenuAndItsEntryStartsInTheMainColours) {
  MenuRig r;
  // Main menu and submenu get different colours, so that a notice drawn in the submenu's would
  // show up as 2Fh below.
  r.colors.main.menu_color = 0x3F;
  r.colors.sub.menu_color = 0x2F;
  // The semicolon after the asterisk does not stop the entry from opening a submenu.
  r.main_menu({{"Word", "C:\\WP.EXE"}, {"Games", "*;"}});
  // Submenu files are numbered by the entry's place counted from 0, so the second entry opens
  // MENU1.DAT.
  r.menu_file("MENU1.DAT", {{"Doom", "C:\\GAMES\\DOOM.EXE"}, {"Tetris", "C:\\GAMES\\TETRIS.EXE"}});
  r.host.keys({"Down", "Enter", "Down", "Enter"});
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.tqsys(), seven_lines("C:", "cd\\GAMES", "TETRIS.EXE"));
  EXPECT_EQ(r.text(30, 12, 20), " Now Loading Tetris ") << r.dump();
  EXPECT_EQ(r.attr_run(16, 12, 49), 0x3F);
  EXPECT_EQ(r.attr(15, 12), 0x1F) << "the frame in the main border colour";
}

fs::path install_folder(const MenuRig& r) {
  return fs::path(r.rig.host_folder()) / "TQMENU";
}

bool is_file(const MenuRig& r, std::string_view relative) {
  return fs::is_regular_file(fs::path(r.rig.host_folder()) / relative);
}

// The batch that brought the menu here has run: the menu takes it away as
// it starts, so a run that ends without a word (killed) never starts that
// choice again.
TEST(HandOff, TheBatchThatBroughtTheMenuRunsOnce) {
  MenuRig r;
  r.main_menu({{"Word", "C:\\WP51\\WP.EXE"}});
  r.put("TQSYS.BAT", seven_lines("C:", "cd\\OLD", "OLD.EXE"));
  r.rig.put_file("TQSYS.BAT", seven_lines("C:", "cd\\OLD", "OLD.EXE"));
  EXPECT_TRUE(r.run()) << "the menu waits, and then is killed";
  EXPECT_FALSE(r.tqsys());
  EXPECT_FALSE(r.rig.file_bytes("TQSYS.BAT")) << "nor its copy at the root";
}

// The root of the drive takes tqsys.bat when the installation directory
// cannot, but only where the loader batch, looking in the installation
// directory first and then along the DOS PATH (C:\ first), finds it. A
// hand-off that cannot be made is told in a box over the screen, with the
// low tone, and the menu stays: the choice runs nowhere, no earlier one
// runs instead, and only F10 leaves.
TEST(HandOff, TheRootTakesTqsysBatOnlyWhereTheLoaderBatchFindsIt) {
  const std::string wp = seven_lines("C:", "cd\\WP51", "WP.EXE");
  const struct Case {
    const char* name;
    std::function<void(MenuRig&)> lay_out;
    std::optional<std::string> root;  // \TQSYS.BAT afterwards; nothing: a failure
    std::string_view failure;
    std::string_view exit_failure;  // F10's, on standard error as it ends
  } cases[] = {
      {"a read-only installation directory",
       [](MenuRig& r) {
         // The files the rig rewrites are there first: only new ones are refused.
         for (const char* name : {"TQM.CFG", "TQPASS.DAT", "COLORS.INF", "TQMENU.EXE"})
           r.put(name, "");
         fs::permissions(install_folder(r), fs::perms::owner_read | fs::perms::owner_exec);
       },
       wp, "", ""},
      // The loader batch would run the old one, which cannot be removed.
      {"an old read-only tqsys.bat",
       [](MenuRig& r) {
         r.put("TQSYS.BAT", "ECHO an old choice\r\n");
         fs::permissions(install_folder(r) / "TQSYS.BAT", fs::perms::owner_read);
       },
       std::nullopt, "Cannot write TQSYS.BAT", "Cannot write TQSYS.BAT\n"},
      // The loader batch finds the folder first, and runs nothing.
      {"a folder of that name",
       [](MenuRig& r) { r.rig.put_file("TQMENU/TQSYS.BAT/x", ""); },
       std::nullopt, "Cannot write TQSYS.BAT", "Cannot write TQSYS.BAT\n"},
      {"no place at all",
       [](MenuRig& r) {
         r.rig.put_file("TQMENU/TQSYS.BAT/x", "");
         r.rig.put_file("TQSYS.BAT/x", "");
       },
       std::nullopt, "Cannot open bat file.", "Cannot open bat file.\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MenuRig r;
    r.main_menu({{"Word", "C:\\WP51\\WP.EXE"}});
    k.lay_out(r);
    r.host.press("Enter");
    const bool waits = r.run();
    if (k.root) {
      EXPECT_FALSE(waits);
      EXPECT_EQ(r.rig.file_bytes("TQSYS.BAT"), *k.root);
      continue;
    }
    EXPECT_TRUE(waits) << "the menu stays";
    EXPECT_NE(r.rig.dump(12, 14).find(k.failure), std::string::npos) << r.dump();
    ASSERT_FALSE(r.host.tones().empty());
    EXPECT_EQ(r.host.tones().back().hz, 60);
    EXPECT_FALSE(is_file(r, "TQSYS.BAT")) << "a copy the loader would not run";
    EXPECT_EQ(r.host.stderr_output(), "");

    // A key puts the menu back; F10 leaves, with the exit's batch where
    // it can go, or saying why there is none the loader batch would run.
    MenuRig again;
    again.main_menu({{"Word", "C:\\WP51\\WP.EXE"}});
    k.lay_out(again);
    // Keys typed during the tone would be dropped by the menu screen.
    again.host.press("Enter").pause_ms(1000).type("x").pause_ms(1000).press("F10");
    EXPECT_FALSE(again.run()) << again.dump();
    EXPECT_EQ(again.host.stderr_output(), k.exit_failure);
    for (const char* batch : {"TQMENU/TQSYS.BAT", "TQSYS.BAT"}) {
      if (is_file(again, batch)) {
        EXPECT_NE(again.rig.file_bytes(batch), wp) << batch;
      }
    }
    fs::permissions(install_folder(again), fs::perms::owner_all);
    fs::permissions(install_folder(r), fs::perms::owner_all);
  }
}

TEST(Refused, CommandsThatNameNoProgramSoundALowToneAndStayOnTheMenu) {
  struct Case {
    std::string name;
    Entries entries;
    // The command stored in the settings for F3, separate from the entries of the menu.
    std::string special;
    std::vector<std::string> keys;
    // Where the highlight must be at the end: on the refused entry, or where a later key moved it.
    Pos highlight;
  };
  const Case cases[] = {
      // No TQM.DAT: the one blank entry.
      {"blank entry", {}, "", {"Enter"}, {6, 5}},
      // An empty title and command, where the highlight starts.
      {"empty entry", {{"", ""}, {"Word", "C:\\WP.EXE"}}, "", {"Enter"}, {6, 5}},
      {"no backslash", {{"Word", "C:\\WP.EXE"}, {"Bare", "WP.EXE"}}, "", {"Down", "Enter"}, {6, 7}},
      {"empty special program",
       {{"Word", "C:\\WP.EXE"}, {"Two", "C:\\2.EXE"}},
       "",
       {"Down", "F3"},
       {6, 7}},
      {"special program without a path",
       {{"Word", "C:\\WP.EXE"}, {"Two", "C:\\2.EXE"}},
       "GO.EXE",
       {"Down", "F3", "Up"},
       {6, 5}},
      // The options field's cursor does not stay behind on the menu.
      {"options for an empty entry", {{"", ""}}, "", {"Space", "Enter"}, {6, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig r;
    // Without entries no TQM.DAT is written at all, which differs from a file holding one empty
    // entry.
    if (!c.entries.empty()) r.main_menu(c.entries);
    r.config.set_command(c.special);
    for (const auto& k : c.keys) r.host.press(k);
    EXPECT_TRUE(r.run()) << "still on the menu";
    EXPECT_FALSE(r.tqsys());
    // Exactly one tone: the refused start sounds once, and the moves before or after it are
    // silent. The case ending in Up also shows that the menu still takes keys after a refusal.
    ASSERT_EQ(r.host.tones().size(), 1u);
    EXPECT_EQ(r.host.tones()[0].hz, 60);
    EXPECT_EQ(r.host.tones()[0].ms, 200);
    EXPECT_EQ(r.highlight(), c.highlight) << r.dump();
    EXPECT_EQ(r.text(26, 17, 24), "   TQ MENU Version 2.50 ");
    EXPECT_EQ(r.machine.video.visible_shape(), platform::CursorShape::none);
  }
}

TEST(DirectRun, RunsInItsDirectoryAndComesBackToAFreshMainMenu) {
  MenuRig r;
  r.main_menu({{"Doom", "C:\\GAMES\\DOOM.EXE|"}});
  r.rig.put_file("GAMES/DOOM.EXE", "");
  std::vector<std::string> args;
  std::string cwd;
  // The lambda stands in for the program and notes what it was started with. It captures locals by
  // reference, so they have to outlive the run.
  r.exec.add_program("C:\\GAMES\\DOOM.EXE", [&](platform::Machine& m, const auto& argv) {
    args = argv;
    cwd = m.disk().current_path();
    // The menu reads its file again when it comes back.
    r.main_menu({{"Doom again", "C:\\GAMES\\DOOM.EXE|"}});
    // A result other than 0 makes no difference: the menu comes back all the same.
    return 3;
  });
  r.host.press("Enter");
  EXPECT_TRUE(r.run()) << "the menu program goes on";
  EXPECT_EQ(r.exec.started_paths(), std::vector<std::string>{"C:\\GAMES\\DOOM.EXE"});
  // The path is the only argument, and the bar that marks a direct run is gone from it.
  EXPECT_EQ(args, std::vector<std::string>{"C:\\GAMES\\DOOM.EXE"}) << "no options, no arguments";
  EXPECT_EQ(cwd, "C:\\GAMES");
  EXPECT_EQ(r.rig.disk.current_path(), "C:\\TQMENU");
  EXPECT_EQ(r.text(6, 5, 10), "Doom again") << r.dump();
  // A direct run does not pass through the batch file, so none is written.
  EXPECT_FALSE(r.tqsys());
}

TEST(DirectRun, TheEntrysOptionsComeBeforeTheTypedOnes) {
  MenuRig r;
  r.rig.put_file("BIN/VIM", "");
  r.main_menu({{"Vim", "C:\\BIN\\VIM C:\\NOTES.TXT  -R|"}});
  std::vector<std::string> args;
  std::string cwd;
  r.exec.add_program("C:\\BIN\\VIM", [&](platform::Machine& m, const auto& argv) {
    args = argv;
    cwd = m.disk().current_path();
    return 0;
  });
  r.host.press("Space").type("+5").press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.exec.started_paths(), std::vector<std::string>{"C:\\BIN\\VIM"}) << r.dump();
  EXPECT_EQ(args, (std::vector<std::string>{"C:\\BIN\\VIM", "C:\\NOTES.TXT", "-R", "+5"}));
  EXPECT_EQ(cwd, "C:\\BIN");
}

TEST(DirectRun, FromASubmenuReturnsToThatSubmenu) {
  MenuRig r;
  r.main_menu({{"Games", "*"}});
  r.menu_file("MENU0.DAT", {{"Doom", "C:\\GAMES\\DOOM.EXE|"}, {"Quake", "C:\\Q.EXE"}});
  r.exec.add_program("C:\\GAMES\\DOOM.EXE", [](platform::Machine&, const auto&) { return 0; });
  // The first Enter opens the submenu, the second runs Doom from it.
  r.host.keys({"Enter", "Enter"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.exec.started_paths().size(), 1u);
  // The main menu has a single entry, so a title in the second row can only come from the submenu,
  // read and drawn again after the run.
  EXPECT_EQ(r.text(6, 7, 5), "Quake") << r.dump();
  EXPECT_EQ(r.ch(1, 1), 0xB1) << "in the submenu colours";
}

TEST(DirectRun, AProgramThatCannotBeLoadedIsReportedWithALowTone) {
  MenuRig r;
  r.main_menu({{"Nothing", "C:\\GAMES\\NONE.EXE|"}});
  r.host.press("Enter");
  // The keys are used up at the message, so the run stops there and the screen can be checked
  // while it is still shown.
  EXPECT_TRUE(r.run()) << "waiting for a key";
  const std::string message = "Error while loading C:\\GAMES\\NONE.EXE";
  EXPECT_EQ(r.text(26, 24, static_cast<int>(message.size())), message) << r.dump();
  ASSERT_EQ(r.host.tones().size(), 1u);
  EXPECT_EQ(r.host.tones()[0], (platform::sim::ToneRecord{60, 200, 0}));
  // The directory is restored after a failed start too. Otherwise the menu files would be looked
  // for in the wrong place.
  EXPECT_EQ(r.rig.disk.current_path(), "C:\\TQMENU") << "home again, so the menu is found";

  // A second rig repeats the start with one more key, since the first run stopped at the message.
  // That key answers it, and the menu is drawn again.
  MenuRig again;
  again.main_menu({{"Nothing", "C:\\GAMES\\NONE.EXE|"}});
  again.host.keys({"Enter", "x"});
  EXPECT_TRUE(again.run());
  EXPECT_EQ(again.text(6, 5, 7), "Nothing") << again.dump();
}

}  // namespace
}  // namespace tq::menu::tests
