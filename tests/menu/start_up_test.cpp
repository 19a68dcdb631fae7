// Start-up: the installation directory, the settings files and the keys that
// must never stop the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "menu_rig.h"
#include "platform/disk/disk.h"
#include "platform/exec/exec.h"

namespace tq::menu::tests {
namespace {

const Entries kWordPerfect{{"Word Perfect", "C:\\WP51\\WP.EXE"}};

// The menu cannot run without its settings, and no new start mends that:
// the session ends with the file and the reason, before anything of the
// menu is drawn.
TEST(StartUp, WithoutTqmCfgTheSessionEndsSayingWhyBeforeDrawingAnything) {
  struct Case {
    const char* name;
    std::function<void(MenuRig&)> arrange;
    const char* reason;
  };
  const Case cases[] = {
      {"missing", [](MenuRig&) {}, "file not found"},
      {"a folder",
       [](MenuRig& r) {
         std::filesystem::create_directories(r.rig.host_folder() + "/TQMENU/TQM.CFG");
       },
       "access denied"},
  };
  for (const Case& c : cases) {
    MenuRig r;
    r.write_config = false;
    r.main_menu(kWordPerfect);
    c.arrange(r);
    r.machine.video.set_cell(40, 12, 'Z', 0x4E);
    r.put("TQSYS.BAT", crlf(" ECHO OFF     \nC:\ncd\\WP51\nWP.EXE\nC:\ncd\\\ntqm\n"));
    r.host.press("Enter");
    try {
      r.run();
      ADD_FAILURE() << c.name << ": the menu ran without tqm.cfg";
    } catch (const platform::SessionFailure& failure) {
      EXPECT_EQ(failure.reason, "Cannot read C:\\TQMENU\\TQM.CFG (" + std::string(c.reason) + ")");
    }
    EXPECT_EQ(r.ch(40, 12), 'Z') << r.dump();
    EXPECT_EQ(r.attr(40, 12), 0x4E);
    EXPECT_FALSE(r.file("TQSYS.BAT")) << "the earlier choice must not run again";
  }
}

TEST(StartUp, WithoutColorsInfTheMessageWaitsForAKey) {
  MenuRig r;
  r.write_colors = false;
  r.main_menu(kWordPerfect);
  r.machine.video.set_cell(40, 12, 'Z', 0x4E);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(1, 1, 21), "Can't find COLORS.INF") << r.dump();
  EXPECT_EQ(r.attr_run(1, 1, 80), 0x07);
  EXPECT_EQ(r.ch(40, 12), ' ') << "the screen was cleared";
  EXPECT_EQ(r.attr(40, 12), 0x07);
}

TEST(StartUp, WithoutColorsInfAKeyGoesOnWithTheBuiltInColours) {
  MenuRig r;
  r.write_colors = false;
  r.main_menu(kWordPerfect);
  r.host.press("Right");
  EXPECT_TRUE(r.run());
  // Vertical stripes of full blocks, red in odd columns, light grey in even.
  for (int y : {1, 12, 25}) {
    EXPECT_EQ(r.ch(1, y), 0xDB) << r.dump();
    EXPECT_EQ(r.attr(1, y), 0x04);
    EXPECT_EQ(r.ch(2, y), 0xDB);
    EXPECT_EQ(r.attr(2, y), 0x07);
  }
  EXPECT_EQ(r.attr_run(5, 4, 71), 0x1F);
  EXPECT_EQ(r.text(1, 1, 3), "\xDB\xDB\xDB") << "the message is gone";
  EXPECT_EQ(r.highlight(), std::make_pair(6, 5)) << "the waking key was not acted on";
}

TEST(StartUp, CtrlCAndCtrlBreakAreOrdinaryKeys) {
  MenuRig r;
  r.main_menu(kWordPerfect);
  // Ctrl-C opens the speed search like any key without a command; in its
  // field Ctrl-Break is ignored and Ctrl-C is typed, and Enter closes it.
  r.host.keys({"Ctrl-C", "Ctrl-Break", "Ctrl-C", "Enter", "Enter"});
  EXPECT_FALSE(r.run());
  EXPECT_TRUE(r.tqsys()) << "the program ran on to the start of the entry";
}

// The installation directory shows in the return of a direct run and in the
// drive of tqsys.bat's fifth line.
struct InstallCase {
  std::string own_path;
  platform::DosVersion dos;
  std::string home_after_direct_run;
};

TEST(StartUp, InstallationDirectoryFromTheProgramsOwnPath) {
  const std::vector<InstallCase> cases{
      {"C:\\TQMENU\\TQMENU.EXE", {6, 22}, "C:\\TQMENU"},
      // From the root: "C:" alone, which is the root of C:.
      {"C:\\TQMENU.EXE", {6, 22}, "C:\\"},
      // No path (the program lies on no drive), or DOS 2, which passes none:
      // the current directory.
      {"", {6, 22}, "C:\\TQMENU"},
      {"C:\\ELSEWHERE\\TQMENU.EXE", {2, 11}, "C:\\TQMENU"},
  };
  for (const InstallCase& c : cases) {
    SCOPED_TRACE(c.own_path);
    MenuRig r;
    r.own_path = c.own_path;
    r.exec.set_dos_version(c.dos);
    r.main_menu({{"Doom", "C:\\GAMES\\DOOM.EXE|"}});
    r.rig.put_file("GAMES/DOOM.EXE", "");
    std::string seen;
    r.exec.add_program("C:\\GAMES\\DOOM.EXE", [&](platform::Machine& m, const auto&) {
      seen = m.disk().current_path();
      return 0;
    });
    r.host.press("Enter");
    EXPECT_TRUE(r.run());
    EXPECT_EQ(seen, "C:\\GAMES");
    EXPECT_EQ(r.rig.disk.current_path(), c.home_after_direct_run);
  }
}

TEST(StartUp, InstallationDriveInTheHandOff) {
  MenuRig r("CD");
  r.own_path = "D:\\MENU\\TQMENU.EXE";
  r.main_menu(kWordPerfect);
  r.host.press("Enter");
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.tqsys(), crlf(" ECHO OFF     \nC:\ncd\\WP51\nWP.EXE\nD:\ncd\\\ntqm\n"));
}

}  // namespace
}  // namespace tq::menu::tests
