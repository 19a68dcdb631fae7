// The browser on the sim machine: its screen, the listing, walking the tree,
// the search path line, and the answer in tqdos.inf.
#include "browse/browse_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "browse_rig.h"
#include "platform/disk/host_dir.h"

namespace tq::browse::tests {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// C: with a DOS folder that holds programs, other files, a subfolder and a
// folder named like a file.
class Browse : public ::testing::Test {
 protected:
  void SetUp() override { dos_tree(b); }
  // Static and given its rig, because the tests that loop over cases build a fresh BrowseRig for
  // each one and leave the fixture's b unused.
  static void dos_tree(BrowseRig& rig) {
    rig.dirs({"DOS/SUB", "DOS/OLD.DIR", "GAMES"});
    rig.files({"COMMAND.COM", "AUTOEXEC.BAT", "CONFIG.SYS", "DOS/EDIT.COM", "DOS/QBASIC.EXE",
               "DOS/HELP.EXE", "DOS/README.TXT", "DOS/GO.BAT", "GAMES/DOOM.EXE"});
  }
  // Downs from the first entry, then Enter.
  void choose(int index) {
    // Only queues keys; b.run() plays them later. The index counts from 0 in the listing shown at
    // that moment, and it works for one listing after another because the bar returns to the first
    // row in each.
    for (int k = 0; k < index; ++k) b.host.press("Down");
    b.host.press("Enter");
  }
  // F1, the old path deleted, the new one typed, then `last` (Enter or
  // Escape).
  void type_path(const std::string& path, const char* last = "Enter") {
    b.host.press("F1");
    // The line opens with the cursor at its start, so Delete eats the old path forwards. 80 is
    // more than any path used here needs.
    for (int k = 0; k < 80; ++k) b.host.press("Delete");
    b.host.type(path);
    b.host.press(last);
  }

  BrowseRig b;
  // Folders and .BAT, .COM and .EXE files appear, in one alphabetical order; CONFIG.SYS and
  // DOS/README.TXT are laid out but must not be listed. TQMENU comes with the rig, not from
  // dos_tree. The tests choose by position in these two lists, so a new file in dos_tree can shift
  // their indexes.
  const Names kRoot{"AUTOEXEC.BAT", "COMMAND.COM", "DOS", "GAMES", "TQMENU"};
  const Names kDos{".", "..", "EDIT.COM", "GO.BAT", "HELP.EXE", "OLD.DIR", "QBASIC.EXE", "SUB"};
};

TEST_F(Browse, TheScreenAtStart) {
  // run() is true when the browser is still waiting once the keys have run out, and false when it
  // has ended. With no keys queued, this is the first screen.
  ASSERT_TRUE(b.run());
  const auto& v = b.machine.video;
  // The top and bottom boxes, single frames in light grey.
  const struct {
    int x, y;
    uint8_t ch;
  } corners[] = {{1, 1, 0xDA},  {80, 1, 0xBF},  {1, 4, 0xC0},  {80, 4, 0xD9},
                 {1, 23, 0xDA}, {80, 23, 0xBF}, {1, 25, 0xC0}, {80, 25, 0xD9}};
  for (const auto& c : corners) {
    EXPECT_EQ(b.ch(c.x, c.y), c.ch) << c.x << "," << c.y;
    EXPECT_EQ(b.attr(c.x, c.y), 0x07);
  }
  EXPECT_EQ(b.text(2, 2, 8), "C:\\*.*  ");
  EXPECT_EQ(b.text(2, 3, 13), "5 Items      ");
  EXPECT_EQ(b.text(52, 2, 14), "F10=End search");
  EXPECT_EQ(b.text(52, 3, 11), "F1=Set Path");
  EXPECT_EQ(b.attr(2, 2), 0x07);
  EXPECT_EQ(b.attr(52, 3), 0x07);
  // The path line's cells hold character 0, not blanks, until F1 opens it.
  for (int x = 2; x <= 78; ++x) ASSERT_EQ(b.ch(x, 24), 0) << x;
  EXPECT_EQ(b.attr(40, 24), 0x07);

  // The list box: blue, a light blue frame, the close mark and the scroll bar.
  EXPECT_EQ(b.ch(30, 3), 0xDA);
  EXPECT_EQ(b.ch(49, 22), 0xD9);
  EXPECT_EQ(b.attr(30, 10), 0x19);
  EXPECT_EQ(b.attr(49, 10), 0x19);
  EXPECT_EQ(b.text(31, 3, 3), "<\xFE>");
  for (int x = 31; x <= 33; ++x) EXPECT_EQ(b.attr(x, 3), 0x1B);
  // The scroll bar has its arrows on rows 3 and 22. The thumb is at the top of the track, on row
  // 4, because the bar stands on the first entry.
  EXPECT_EQ(b.ch(50, 3), 0x1E);
  EXPECT_EQ(b.ch(50, 22), 0x1F);
  EXPECT_EQ(b.ch(50, 4), 0xFE);
  for (int y = 5; y <= 21; ++y) EXPECT_EQ(b.ch(50, y), 0xB1) << y;
  for (int y = 3; y <= 22; ++y) EXPECT_EQ(b.attr(50, y), 0x47) << y;

  // The root's entries, not the start directory's, without "." and "..".
  EXPECT_EQ(b.names(), kRoot) << b.dump();
  // Row 5 holds the second entry, which the bar does not cover, so it shows the plain list colour.
  // Columns 32 to 43 fit the twelve characters of the longest 8.3 name, and 31 and 44 stay empty
  // beside them.
  EXPECT_EQ(b.attr(32, 5), 0x17);
  EXPECT_EQ(b.ch(31, 5), 0);
  EXPECT_EQ(b.ch(44, 5), 0);
  EXPECT_EQ(b.bar_row(), 4);
  // Around the boxes the caller's screen still shows.
  EXPECT_EQ(b.ch(10, 12), BrowseRig::caller_char(10, 12));
  EXPECT_EQ(b.attr(29, 12), BrowseRig::caller_attr(29, 12));
  EXPECT_EQ(b.ch(51, 12), BrowseRig::caller_char(51, 12));
  EXPECT_EQ(v.visible_shape(), platform::CursorShape::none);
  EXPECT_TRUE(b.machine.mouse.pointer_visible());
}

TEST_F(Browse, WalkingIntoAFolderUpAndToTheRoot) {
  struct Case {
    const char* what;
    std::vector<int> chosen;  // indexes, one listing after another
    const char* path;
    Names names;
  };
  // Each index applies to the listing that the one before it opened: {2, 7, 1} is DOS in kRoot,
  // SUB in kDos, then "..". Choosing "." goes to the root rather than staying in the folder.
  const Case cases[] = {
      {"into DOS", {2}, "C:\\DOS\\*.*", kDos},
      {"into DOS\\SUB", {2, 7}, "C:\\DOS\\SUB\\*.*", {".", ".."}},
      {"SUB then ..", {2, 7, 1}, "C:\\DOS\\*.*", kDos},
      {"SUB then .", {2, 7, 0}, "C:\\*.*", kRoot},
      {".. of DOS", {2, 1}, "C:\\*.*", kRoot},
  };
  for (const auto& c : cases) {
    BrowseRig rig;
    dos_tree(rig);
    for (int index : c.chosen) {
      for (int k = 0; k < index; ++k) rig.host.press("Down");
      rig.host.press("Enter");
    }
    ASSERT_TRUE(rig.run()) << c.what;
    EXPECT_EQ(rig.search_path(), c.path) << c.what;
    EXPECT_EQ(rig.names(), c.names) << c.what << "\n" << rig.dump();
    EXPECT_EQ(rig.bar_row(), 4) << c.what;
    // The count includes "." and "..", so DOS shows 8. Two columns hold a digit and a blank, which
    // works only while the listings stay below ten entries.
    EXPECT_EQ(rig.text(2, 3, 2), std::to_string(c.names.size()) + " ") << c.what;
  }
}

TEST_F(Browse, AChosenProgramIsWrittenToTqdosInfAndTheCallersScreenComesBack) {
  struct Case {
    int index_in_dos;
    const char* answer;
  };
  const Case cases[] = {
      {2, "C:\\DOS\\EDIT.COM\r\n"},
      {3, "C:\\DOS\\GO.BAT\r\n"},
      // A folder named with a dot is taken for a file.
      {5, "C:\\DOS\\OLD.DIR\r\n"},
  };
  for (const auto& c : cases) {
    BrowseRig rig;
    rig.dirs({"DOS/SUB", "DOS/OLD.DIR"});
    rig.files({"DOS/EDIT.COM", "DOS/QBASIC.EXE", "DOS/HELP.EXE", "DOS/GO.BAT"});
    // This root has no AUTOEXEC.BAT or COMMAND.COM, so DOS comes first and needs no Down.
    rig.host.press("Enter");  // DOS
    for (int k = 0; k < c.index_in_dos; ++k) rig.host.press("Down");
    rig.host.press("Enter");
    EXPECT_FALSE(rig.run()) << "the browser ended";
    EXPECT_EQ(rig.answer(), c.answer);
    // Ending must undo what the browser did to the machine: the screen, the current directory and
    // the mouse pointer are all back as the caller had them.
    EXPECT_TRUE(rig.shows_caller_screen());
    EXPECT_EQ(rig.machine.disk().current_path(), "C:\\TQMENU");
    EXPECT_FALSE(rig.machine.mouse.pointer_visible());
  }
}

// A folder of host files without DOS extensions: two the user may run, two not.
void host_programs(BrowseRig& rig) {
  rig.files({"BIN/htop", "BIN/update-alternatives", "BIN/notes", "BIN/VIEW.TXT"});
  for (const char* name : {"htop", "update-alternatives"})
    fs::permissions(rig.rig.host_folder() + "/BIN/" + name, fs::perms::owner_exec,
                    fs::perm_options::add);
}

TEST_F(Browse, ProgramsOfTheHostAreListedAndChosenByTheirDosNames) {
  BrowseRig shown;
  host_programs(shown);
  shown.host.press("Enter");  // BIN
  EXPECT_TRUE(shown.run());
  EXPECT_EQ(shown.names(), (Names{".", "..", "HTOP", "UPDATE~1"})) << shown.rig.dump();
  BrowseRig rig;
  host_programs(rig);
  rig.host.keys({"Enter", "Down", "Down", "Enter"});
  EXPECT_FALSE(rig.run()) << "the browser ended";
  EXPECT_EQ(rig.answer(), "C:\\BIN\\HTOP\r\n");
}

TEST_F(Browse, EndingWithoutAChoiceLeavesNoAnswer) {
  struct Case {
    const char* what;
    std::function<void(BrowseRig&)> script;
  };
  // The first case ends from inside TQMENU, to show that having walked into a folder leaves no
  // answer either. The click at (32, 3) hits the middle of the close mark, which spans columns 31
  // to 33.
  const Case cases[] = {
      {"F10", [](BrowseRig& r) { r.host.press("Down").press("Enter").press("F10"); }},
      {"the close mark", [](BrowseRig& r) { r.click(32, 3); }},
      {"Escape does nothing, then F10", [](BrowseRig& r) { r.host.press("Escape").press("F10"); }},
  };
  for (const auto& c : cases) {
    BrowseRig rig;
    rig.dirs({"DOS"});
    c.script(rig);
    EXPECT_FALSE(rig.run()) << c.what;
    EXPECT_FALSE(rig.answer()) << c.what;
    EXPECT_TRUE(rig.shows_caller_screen()) << c.what;
    EXPECT_NE(rig.machine.video.visible_shape(), platform::CursorShape::none) << c.what;
    EXPECT_EQ(rig.machine.disk().current_path(), "C:\\TQMENU") << c.what;
  }
}

TEST_F(Browse, ATypedSearchPath) {
  struct Case {
    const char* typed;
    const char* path;  // as the top box shows it afterwards
    Names names;
    int tones = 0;
  };
  // A mask applies to folders and the dot entries too: *.EXE in DOS leaves just two files, and
  // Q*.* only QBASIC.EXE. A folder that cannot be entered costs one beep and falls back to the
  // root of C:.
  const Case cases[] = {
      {"C:\\DOS\\*.EXE", "C:\\DOS\\*.EXE", {"HELP.EXE", "QBASIC.EXE"}},
      {"C:\\ DOS\\*.* ", "C:\\DOS\\*.*", kDos},            // blanks dropped
      {"c:\\dos\\q*.*", "C:\\DOS\\Q*.*", {"QBASIC.EXE"}},  // spelled out in upper case
      {"C:\\NOSUCH\\*.*", "C:\\*.*", kRoot, 1},            // a beep, the root
      {"C:\\AUTOEXEC.BAT\\*.*", "C:\\*.*", kRoot, 1},      // a file is no folder
      {"C:\\DOS\\", "C:\\DOS\\*.*", kDos},                 // no mask: all of it
      {"C:\\*.*", "C:\\*.*", kRoot},
      // Without a backslash, and relative: from the start directory.
      {"C:*.EXE", "C:\\TQMENU\\*.EXE", {"BROWSE.EXE"}},
      {"*.*", "C:\\TQMENU\\*.*", {".", "..", "BROWSE.EXE"}},
      {"..\\DOS\\*.COM", "C:\\DOS\\*.COM", {"EDIT.COM"}},
  };
  for (const auto& c : cases) {
    BrowseRig rig;
    dos_tree(rig);
    rig.host.press("F1");
    for (int k = 0; k < 80; ++k) rig.host.press("Delete");
    rig.host.type(c.typed).press("Enter");
    ASSERT_TRUE(rig.run()) << c.typed;
    EXPECT_EQ(rig.search_path(), c.path) << c.typed;
    EXPECT_EQ(rig.names(), c.names) << c.typed << "\n" << rig.dump();
    EXPECT_EQ(rig.host.tones().size(), static_cast<size_t>(c.tones)) << c.typed;
    // The record's own at_ms is put into the expected value, so the time of the beep is not
    // tested, only the other two fields.
    for (const auto& t : rig.host.tones())
      EXPECT_EQ(t, (platform::sim::ToneRecord{600, 200, t.at_ms}));
    EXPECT_EQ(rig.machine.video.visible_shape(), platform::CursorShape::none) << c.typed;
    for (int x = 2; x <= 78; ++x)
      ASSERT_EQ(rig.ch(x, 24), 0) << c.typed << " the path line is cleared";
    // Relative paths are worked out from C:\TQMENU, and listing another folder must not move the
    // current directory away from it.
    EXPECT_EQ(rig.machine.disk().current_path(), "C:\\TQMENU") << c.typed;
  }
}

TEST_F(Browse, ThePathLineShowsThePathForEditing) {
  choose(2);  // DOS
  // At the start of the line Backspace has nothing to remove, so the path must still be whole and
  // the cursor still in column 2.
  b.host.press("F1").press("Backspace");
  ASSERT_TRUE(b.run());
  EXPECT_EQ(b.text(1, 24, 13),
            "\xB3"
            "C:\\DOS\\*.*  ")
      << b.dump();
  EXPECT_EQ(b.attr(2, 24), 0x07);
  EXPECT_EQ(b.machine.video.cursor_x(), 2);
  EXPECT_EQ(b.machine.video.cursor_y(), 24);
  EXPECT_EQ(b.machine.video.visible_shape(), platform::CursorShape::normal);
}

TEST_F(Browse, EscapeInThePathLineKeepsThePath) {
  choose(2);  // DOS
  // The typed folder exists, so only Escape can explain why the old path stays.
  type_path("C:\\GAMES\\*.*", "Escape");
  ASSERT_TRUE(b.run());
  EXPECT_EQ(b.search_path(), "C:\\DOS\\*.*");
  EXPECT_EQ(b.names(), kDos);
  EXPECT_EQ(b.machine.video.visible_shape(), platform::CursorShape::none);
  for (int x = 2; x <= 78; ++x) ASSERT_EQ(b.ch(x, 24), 0) << x;
}

TEST_F(Browse, ADriveThatIsNotThereListsNothing) {
  BrowseRig rig("CD");
  // D: stays mapped but its host folder is gone, while Q: was never mapped; both roots must behave
  // alike.
  fs::remove_all(rig.rig.host_folder('D'));
  struct Case {
    const char* typed;
    const char* path;
    int tones;
  };
  // A drive's root is not looked for; a folder on it is, and fails.
  const Case cases[] = {
      {"D:\\*.*", "D:\\*.*", 0}, {"Q:\\*.*", "Q:\\*.*", 0}, {"D:\\DOS\\*.*", "C:\\*.*", 1}};
  for (const auto& c : cases) {
    rig.host.press("F1");
    for (int k = 0; k < 80; ++k) rig.host.press("Delete");
    rig.host.type(c.typed).press("Enter");
    // One rig serves all the cases and its tones add up, so each case compares the difference.
    const size_t tones_before = rig.host.tones().size();
    ASSERT_TRUE(rig.run()) << c.typed;
    EXPECT_EQ(rig.search_path(), c.path) << c.typed;
    EXPECT_EQ(rig.host.tones().size() - tones_before, static_cast<size_t>(c.tones)) << c.typed;
    if (c.tones == 0) {
      EXPECT_EQ(rig.text(2, 3, 8), "0 Items ") << c.typed;
      EXPECT_TRUE(rig.names().empty()) << c.typed;
      EXPECT_EQ(rig.bar_row(), 4) << "the bar stands on the blank first row";
    }
  }
}

TEST_F(Browse, TqdosInfThatCannotBeWrittenEndsWithItsMessage) {
  // A directory of that name makes opening the file for writing fail.
  b.dirs({"TQMENU/TQDOS.INF"});  // a folder where the answer would go
  choose(2);                     // DOS
  choose(2);                     // EDIT.COM
  ASSERT_FALSE(b.run());
  bool found = false;
  // The message is 27 characters long and may stand on any row, but must start in column 1.
  for (int y = 1; y <= 25; ++y) found |= b.text(1, y, 27) == "Cannot open TQDOS.INF file.";
  EXPECT_TRUE(found) << b.dump();
  EXPECT_TRUE(b.ch(40, 12) == 0 || b.ch(40, 12) == ' ') << "a cleared screen, not the caller's";
  EXPECT_EQ(b.attr(40, 12), 0x07);
  EXPECT_TRUE(fs::is_directory(b.rig.host_folder() + "/TQMENU/TQDOS.INF"));
}

TEST_F(Browse, HostNamesThatAreNot83ShowAsTheirAliasesAndResolveBack) {
  BrowseRig rig;
  rig.files({"Tools/Long Program Name.exe", "Tools/second.long.name.com", "Tools/short.exe"});
  rig.host.press("Enter");  // TOOLS, before TQMENU
  ASSERT_TRUE(rig.run());
  const Names names = rig.names();
  // An ASSERT, because the indexes below need all five: ".", ".." and the three programs. Sorting
  // puts the LONG alias at 2, the SECOND one at 3 and SHORT.EXE at 4.
  ASSERT_EQ(names.size(), 5u) << rig.dump();
  EXPECT_EQ(names[4], "SHORT.EXE");
  // The aliases that the disk gives ("LONG_P~1.EXE"): 8.3, upper case.
  const std::string alias = names[2];
  // Only the start and the extension are fixed here, so the test does not depend on how the disk
  // shortens the middle.
  EXPECT_EQ(alias.substr(0, 4), "LONG");
  EXPECT_EQ(alias.substr(alias.size() - 4), ".EXE");
  EXPECT_LE(alias.size(), 12u);
  EXPECT_EQ(names[3].substr(names[3].size() - 4), ".COM");
  // The second run starts again at the root, so the keys enter TOOLS once more before two Downs
  // reach index 2.
  rig.host.press("Enter").press("Down").press("Down").press("Enter");
  ASSERT_FALSE(rig.run());
  EXPECT_EQ(rig.answer(), "C:\\TOOLS\\" + alias + "\r\n");
  const auto host = rig.machine.disk().host_path("C:\\TOOLS\\" + alias);
  ASSERT_TRUE(host);
  // The alias must lead back to the host's own spelling, in mixed case and with blanks.
  EXPECT_EQ(fs::path(*host).parent_path().filename(), "Tools");
  EXPECT_EQ(fs::path(*host).filename(), "Long Program Name.exe");
}

// A path typed for another drive is tried there, and that drive's own
// current directory is as the caller left it when the browser ends.
TEST_F(Browse, APathTypedForAnotherDriveLeavesThatDrivesDirectoryAsItWas) {
  BrowseRig rig("CD");
  rig.dirs({"GAMES", "WORK"}, 'D');
  rig.files({"GAMES/DOOM.EXE"}, 'D');
  ASSERT_EQ(rig.machine.disk().change_directory("D:\\WORK"), platform::DosError::none);
  rig.host.press("F1");
  for (int k = 0; k < 80; ++k) rig.host.press("Delete");
  rig.host.type("D:\\GAMES\\*.*").press("Enter");
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.names(), (Names{".", "..", "DOOM.EXE"})) << rig.dump();
  rig.host.press("F10");
  EXPECT_FALSE(rig.run());
  const auto d = rig.machine.disk().current_directory(4);
  ASSERT_TRUE(d);
  EXPECT_EQ(d.value, "WORK");
  EXPECT_EQ(rig.machine.disk().current_path(), "C:\\TQMENU");
}

// The answer holds at most 79 characters: a program whose path is longer
// is refused with the low beep, one of exactly 79 is handed back.
TEST_F(Browse, AnAnswerOfSeventyNineCharactersIsTheLongest) {
  const std::string folders = "A1234567/B1234567/C1234567/D1234567/E1234567/F1234567/G123/";
  for (const std::string last : {"H123", "H1234"}) {
    BrowseRig rig;
    rig.files({folders + last + "/PROGRAMS.EXE"});
    std::string dos = "C:\\" + folders + last + "\\";
    std::replace(dos.begin(), dos.end(), '/', '\\');
    rig.host.press("F1");
    for (int k = 0; k < 80; ++k) rig.host.press("Delete");
    rig.host.type(dos + "*.*").press("Enter").press("Down").press("Down").press("Enter");
    const std::string answer = dos + "PROGRAMS.EXE";
    const bool fits = answer.size() <= 79;
    EXPECT_EQ(rig.run(), !fits) << answer;
    EXPECT_EQ(rig.answer(), fits ? std::optional(answer + "\r\n") : std::nullopt) << answer;
    EXPECT_EQ(rig.host.tones().size(), fits ? 0u : 1u) << answer;
  }
}

// A host on which a folder gains a program at every read after its first,
// as when another program writes there while the browser counts and stores.
class GrowingHost : public platform::HostFs {
 public:
  explicit GrowingHost(fs::path folder) : folder_(std::move(folder)) {}
  platform::HostError list(const std::string& folder,
                           platform::HostEntries& entries) override {
    if (fs::path(folder) == folder_ && reads_++ > 0)
      std::ofstream(folder_ / ("NEW" + std::to_string(reads_) + ".EXE")) << "";
    return HostFs::list(folder, entries);
  }

 private:
  fs::path folder_;
  int reads_ = 0;
};

TEST_F(Browse, AFolderGrowingWhileItIsListedShowsNoMoreThanWereCounted) {
  BrowseRig rig;
  rig.files({"GROW/A.EXE", "GROW/B.EXE", "GROW/C.EXE"});
  const fs::path grow = fs::path(rig.rig.host_folder()) / "GROW";
  platform::Disk disk(platform::DriveMap{{'C', rig.rig.host_folder()}},
                      std::make_shared<GrowingHost>(grow));
  rig.machine.attach(disk, rig.rig.exec);
  rig.host.press("F1");
  for (int k = 0; k < 80; ++k) rig.host.press("Delete");
  rig.host.type("C:\\GROW\\*.*").press("Enter");
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.text(2, 3, 8), "5 Items ") << rig.dump();
  EXPECT_EQ(rig.names().size(), 5u) << rig.dump();
}

// A folder whose DOS path would pass 64 characters is no dead end: the walk
// into it is refused with the low beep and the listing stays.
TEST_F(Browse, AFolderBeyondTheDosPathLimitIsNotEntered) {
  const std::string folders = "A1234567/B1234567/C1234567/D1234567/E1234567/F1234567/G1234567";
  BrowseRig rig;
  rig.dirs({folders + "/H1234567"});
  std::string dos = "C:\\" + folders + "\\*.*";
  std::replace(dos.begin(), dos.end(), '/', '\\');
  rig.host.press("F1");
  for (int k = 0; k < 80; ++k) rig.host.press("Delete");
  rig.host.type(dos).press("Enter").press("Down").press("Down").press("Enter");
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.names(), (Names{".", "..", "H1234567"})) << rig.dump();
  EXPECT_EQ(rig.text(2, 3, 8), "3 Items ");
  EXPECT_EQ(rig.host.tones().size(), 1u);
  EXPECT_EQ(rig.bar_row(), 6);
}

// A host whose reading of one folder fails: with a disk error, or as
// memory runs out inside the disk's search.
class FailingFolderHost : public platform::HostFs {
 public:
  enum class Fault { disk_error, no_memory };
  FailingFolderHost(fs::path folder, Fault fault) : folder_(std::move(folder)), fault_(fault) {}
  platform::HostError list(const std::string& folder,
                           platform::HostEntries& entries) override {
    if (fs::path(folder) != folder_) return HostFs::list(folder, entries);
    if (fault_ == Fault::no_memory) throw std::bad_alloc();
    return platform::HostError::other;
  }

 private:
  fs::path folder_;
  Fault fault_;
};

// The rig's C: read through a FailingFolderHost for its folder `name`.
platform::Disk failing_disk(BrowseRig& rig, const std::string& name,
                            FailingFolderHost::Fault fault) {
  return platform::Disk(
      platform::DriveMap{{'C', rig.rig.host_folder()}},
      std::make_shared<FailingFolderHost>(fs::path(rig.rig.host_folder()) / name, fault), "");
}

TEST_F(Browse, AnUnreadableFolderStillShowsTheWayUp) {
  for (const int enters : {1, 2}) {
    BrowseRig rig;
    rig.files({"BAD/A.EXE"});
    platform::Disk disk = failing_disk(rig, "BAD", FailingFolderHost::Fault::disk_error);
    rig.machine.attach(disk, rig.rig.exec);
    // BAD, the first name at the root; then its "..".
    for (int k = 0; k < enters; ++k) rig.host.press("Enter");
    ASSERT_TRUE(rig.run());
    if (enters == 1) {
      EXPECT_EQ(rig.search_path(), "C:\\BAD\\*.*") << rig.dump();
      EXPECT_EQ(rig.names(), (Names{".."})) << rig.dump();
      EXPECT_EQ(rig.text(2, 3, 8), "1 Items ");
    } else {
      EXPECT_EQ(rig.search_path(), "C:\\*.*") << rig.dump();
    }
  }
}

TEST_F(Browse, MemoryRunningOutInTheSearchEndsTheBrowserWithItsMessage) {
  BrowseRig rig;
  rig.files({"BIG/A.EXE"});
  platform::Disk disk = failing_disk(rig, "BIG", FailingFolderHost::Fault::no_memory);
  rig.machine.attach(disk, rig.rig.exec);
  rig.host.press("Enter");  // BIG
  ASSERT_FALSE(rig.run());
  bool found = false;
  for (int y = 1; y <= 25; ++y) found |= rig.text(1, y, 30) == "Insufficient memory for buffer";
  EXPECT_TRUE(found) << rig.dump();
  EXPECT_FALSE(rig.answer());
}

}  // namespace
}  // namespace tq::browse::tests
