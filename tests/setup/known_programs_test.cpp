// The known-program search: the drive box's keys, the candidates in their
// order on the chosen drive, and the found programs across searches.
#include <gtest/gtest.h>

#include "setup/install.h"
#include "setup/known_programs.h"
#include "setup/setup_program.h"
#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

// The table's entries up to the first empty slot.
Entries entries_of(const formats::MenuTable& table) {
  Entries out;
  for (const auto& e : table) {
    if (e.is_empty()) break;
    out.emplace_back(e.title_text(), e.command_text());
  }
  return out;
}

struct Search {
  Entries found;
  int counter = 0;
};

// Searches the drives in order, after the table already holds `before`.
Search search(SetupRig& r, std::string_view drives, const Entries& before = {}) {
  Search out;
  r.run_piece([&](SetupProgram& s) {
    for (size_t i = 0; i < before.size(); ++i) {
      s.state().table[i].set_title(before[i].first);
      s.state().table[i].set_command(before[i].second);
    }
    s.state().install.found_programs = static_cast<int>(before.size());
    for (char d : drives) {
      s.state().install.scan_drive = d;
      search_programs(s);
    }
    out.found = entries_of(s.state().table);
    out.counter = s.state().install.found_programs;
  });
  return out;
}

TEST(KnownPrograms, EveryPathIsTriedInOrderOnTheScanDriveInLowerCase) {
  SetupRig r("CD");
  // Host names in any case are found; the command keeps the table's case.
  r.rig.put_file("WP/WP.EXE", "x");
  r.rig.put_file("wp51/wp.exe", "x");
  r.rig.put_file("DOS/EDIT.COM", "x");
  r.rig.put_file("wp52/wp.exe", "x", 'D');
  r.rig.put_file("acad10", "not a folder", 'D');
  r.rig.put_file("hg/hg.exe/inside", "a folder, not a program", 'D');
  const Search s = search(r, "CD");
  EXPECT_EQ(s.found, (Entries{{"Word Perfect", "C:\\wp51\\wp.exe"},
                              {"Word Perfect", "C:\\wp\\wp.exe"},
                              {"DOS Edit", "C:\\dos\\edit.com"},
                              {"Word Perfect", "D:\\wp52\\wp.exe"}}));
  EXPECT_EQ(s.counter, 4);
}

TEST(KnownPrograms, TheSameDriveTwiceFindsEverythingTwiceAndNothingFoundChangesNothing) {
  SetupRig r("CD");
  r.rig.put_file("fs4/fs4.exe", "x");
  r.rig.put_file("windows/win.exe", "x");
  EXPECT_EQ(search(r, "CC").found, (Entries{{"Windows", "C:\\windows\\win.exe"},
                                            {"Flight Sim. 4", "C:\\fs4\\fs4.exe"},
                                            {"Windows", "C:\\windows\\win.exe"},
                                            {"Flight Sim. 4", "C:\\fs4\\fs4.exe"}}));
  // An empty drive and a drive that is not there add nothing.
  const Entries before{{"Editor", "C:\\ED.EXE"}};
  for (const char* drives : {"D", "Q"}) {
    const Search s = search(r, drives, before);
    EXPECT_EQ(s.found, before) << drives;
    EXPECT_EQ(s.counter, 1) << drives;
  }
}

TEST(KnownPrograms, TerminalProgramsOfTheHostComeAfterTheDosOnes) {
  SetupRig r("CD");
  // D: as the host's root would be.
  r.rig.put_file("usr/bin/vim", "x", 'D');
  r.rig.put_file("usr/bin/python3", "x", 'D');
  r.rig.put_file("bin/bash", "x", 'D');
  r.rig.put_file("fs4/fs4.exe", "x", 'D');
  EXPECT_EQ(search(r, "D").found, (Entries{{"Flight Sim. 4", "D:\\fs4\\fs4.exe"},
                                           {"Vim", "D:\\usr\\bin\\vim"},
                                           {"Python 3", "D:\\usr\\bin\\python3"},
                                           {"Bash shell", "D:\\bin\\bash"}}));
  for (const auto& p : kHostPrograms) EXPECT_LE(p.title.size(), formats::kTitleWidth) << p.title;
}

// The drive box alone, over the background; the scan drive it set.
struct DriveBox {
  char drive = 0;
  bool ended = false;  // the box was left
};

// The characters and attributes of the rows the box covers.
std::string cells(const SetupRig& r) {
  std::string out;
  for (int y = 10; y <= 14; ++y)
    for (int x = 1; x <= 80; ++x) {
      out += static_cast<char>(r.ch(x, y));
      out += static_cast<char>(r.attr(x, y));
    }
  return out;
}

DriveBox choose(SetupRig& r) {
  DriveBox out;
  r.run_piece([&](SetupProgram& s) {
    s.fill_background();
    s.state().install.scan_drive = '?';
    choose_scan_drive(s);
    out.drive = s.state().install.scan_drive;
    out.ended = true;
  });
  return out;
}

TEST(KnownPrograms, TheDriveBoxTakesALetterOnlyAndBackspaceOrDeleteBlanksIt) {
  SetupRig r;
  r.host.keys({"3", "F1", "Enter", "Escape", "d"});
  EXPECT_FALSE(choose(r).ended);
  EXPECT_EQ(r.ch(10, 10), 0xC9) << r.dump();
  EXPECT_EQ(r.attr(10, 10), 0x1E);
  // The answer cell is the prompt's last blank.
  EXPECT_EQ(r.text(20, 12, 36), "Select a drive to scan for programs:");
  EXPECT_EQ(r.attr(20, 12), 0x1F);
  EXPECT_EQ(r.ch(56, 12), 'D');
  EXPECT_EQ(r.attr(56, 12), 0x4F);
  EXPECT_EQ(r.machine.video.cursor_x(), 56);

  for (const char* blank : {"Backspace", "Delete"}) {
    SetupRig b;
    b.host.keys({"d", blank});
    EXPECT_FALSE(choose(b).ended);
    EXPECT_EQ(b.ch(56, 12), ' ') << blank;
    EXPECT_EQ(b.attr(56, 12), 0x4F);
  }

  struct Case {
    std::initializer_list<std::string_view> keys;
    char drive;
  };
  const Case cases[] = {
      {{"d", "Backspace", "e", "Enter"}, 'E'},
      {{"c", "Delete", "3", "Z", "Escape"}, 'Z'},
      {{"q", "x"}, 'Q'},
      // An arrow key reads as 0 and then its scan code, taken as a letter.
      {{"Up", "Enter"}, 'H'},
      {{"Down", "Enter"}, 'P'},
      {{"Left", "Enter"}, 'K'},
      {{"Right", "Enter"}, 'M'},
  };
  for (const Case& c : cases) {
    SetupRig k;
    k.host.keys(c.keys);
    std::string before;
    k.run_piece([&](SetupProgram& s) {
      s.fill_background();
      before = cells(k);
    });
    const DriveBox box = choose(k);
    EXPECT_TRUE(box.ended) << c.drive;
    EXPECT_EQ(box.drive, c.drive);
    // The screen under the box comes back.
    EXPECT_EQ(cells(k), before) << c.drive;
  }
}

TEST(KnownPrograms, TheSummarySaysHowManyAndWhichAsFarAsTheyFit) {
  formats::MenuTable table{};
  const char* titles[] = {"Vim", "Nano", "Midnight Cmdr", "htop", "Python 3", "Bash shell"};
  for (size_t k = 0; k < std::size(titles); ++k) table[k].set_title(titles[k]);
  struct Case {
    int found;
    size_t width;
    std::string line;
  };
  const Case cases[] = {
      {0, 57, "The search found none of the programs it knows."},
      {1, 57, "Found 1 program: Vim"},
      {6, 80, "Found 6 programs: Vim, Nano, Midnight Cmdr, htop, Python 3, Bash shell"},
      // Cut before the title that would not fit with the mark of more.
      {6, 57, "Found 6 programs: Vim, Nano, Midnight Cmdr, htop, ..."},
      {2, 25, "Found 2 programs: ..."},
      {2, 26, "Found 2 programs: Vim, ..."},
      {2, 27, "Found 2 programs: Vim, Nano"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.found << " in " << c.width);
    EXPECT_EQ(search_summary(table, c.found, c.width), c.line);
    EXPECT_LE(search_summary(table, c.found, c.width).size(), std::max<size_t>(c.width, 47));
  }
  // The menu takes 24 of 25 found.
  for (auto& e : table) e.set_title("X");
  EXPECT_EQ(search_summary(table, 25, 200).substr(0, 19), "Found 24 programs: ");
}

}  // namespace
}  // namespace tq::setup::tests
