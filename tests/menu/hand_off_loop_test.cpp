// The whole hand-off cycle on the sim machine: the loader batch runs the menu
// program, the menu writes tqsys.bat and ends, the command interpreter runs
// the program and the loader again, and F10 ends at the prompt.
#include <gtest/gtest.h>

#include "menu/menu_program.h"
#include "menu_rig.h"
#include "platform/disk/disk.h"

namespace tq::menu::tests {
namespace {

TEST(HandOffLoop, TqmBatTqmenuTqsysBatAndBack) {
  MenuRig r;
  r.main_menu({{"Word Perfect", "C:\\WP51\\WP.EXE"}, {"Batch", "C:\\UTIL\\GO.BAT"}});
  r.rig.put_file("TQM.BAT", "ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n");
  r.rig.put_file("UTIL/GO.BAT", "@ECHO OFF\r\nMARK.EXE called\r\n");
  r.rig.put_file("UTIL/MARK.EXE", "");
  r.rig.put_file("WP51/WP.EXE", "");
  std::vector<std::string> wp_dirs;
  r.exec.add_program("C:\\WP51\\WP.EXE", [&](platform::Machine& m, const auto&) {
    wp_dirs.push_back(m.disk().current_path());
    return 0;
  });
  std::vector<std::string> mark_args;
  r.exec.add_program("C:\\UTIL\\MARK.EXE", [&](platform::Machine&, const auto& args) {
    mark_args = args;
    return 0;
  });
  r.exec.add_program("C:\\TQMENU\\TQMENU.EXE",
                     [](platform::Machine& m, const std::vector<std::string>& args) {
                       return run_menu_program(m, args.at(0));
                     });
  // First menu: Word Perfect; second: the batch file; third: F10.
  r.host.press("Enter").press("Down").press("Enter").press("F10");
  bool ended = false;
  EXPECT_FALSE(r.run_then([&] { ended = r.exec.run("C:\\TQM.BAT", {}).loaded; }));
  EXPECT_TRUE(ended);
  EXPECT_EQ(wp_dirs, std::vector<std::string>{"C:\\WP51"});
  EXPECT_EQ(mark_args, (std::vector<std::string>{"C:\\UTIL\\MARK.EXE", "called"}))
      << "the batch file ran";
  EXPECT_EQ(r.tqsys(), "\r\n");
  EXPECT_EQ(r.rig.disk.current_path(), "C:\\TQMENU") << "at the prompt in the installation";
  EXPECT_TRUE(r.host.script_empty());
}

}  // namespace
}  // namespace tq::menu::tests
