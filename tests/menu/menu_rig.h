// The menu program on the sim machine over a temporary C: drive: the
// installation in C:\TQMENU with its settings files, keys scripted, and the
// screen and the files read back.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/color_set.h"
#include "formats/menu_config.h"
#include "formats/password_file.h"
#include "menu/grid.h"
#include "platform/sim/sim_disk_rig.h"

namespace tq::menu::tests {

using Entries = std::vector<std::pair<std::string, std::string>>;

class MenuRig {
 public:
  // `drives` as for SimDiskRig ("C", "CD").
  explicit MenuRig(std::string_view drives = "C");

  platform::sim::SimDiskRig rig;
  platform::sim::SimHost& host = rig.host;
  platform::sim::SimExec& exec = rig.exec;
  platform::Machine& machine = rig.machine;

  // Written into C:\TQMENU by run() unless left out.
  formats::MenuConfig config;
  formats::MenuColors colors = formats::kBuiltinColors;
  formats::PasswordSlots passwords{};
  bool write_config = true;
  bool write_colors = true;
  bool write_passwords = true;
  // Argument zero as the program gets it.
  std::string own_path = "C:\\TQMENU\\TQMENU.EXE";

  // Kind 1 exit, 2 run, 3 submenu, 4 setup.
  void set_password(int kind, std::string_view text);

  // A file in C:\TQMENU, bytes as given.
  void put(std::string_view name, std::string_view bytes) const;
  // An outside program of the installation: an empty `exe_name` in
  // C:\TQMENU (SETUP.EXE, READ.EXE) that the sim machine runs as `program`.
  void install_program(std::string_view exe_name, platform::sim::SimProgram program);
  // A menu file in C:\TQMENU (TQM.DAT, MENU3.DAT), CR LF line ends.
  void menu_file(std::string_view name, const Entries& entries) const;
  void main_menu(const Entries& entries) const { menu_file("TQM.DAT", entries); }
  std::optional<std::string> file(std::string_view name) const;
  std::optional<std::string> tqsys() const { return file("TQSYS.BAT"); }

  // Writes the settings, makes C:\TQMENU current and runs the program until
  // it ends (false) or the script runs out while it waits (true).
  bool run();
  // Writes the settings like run(), then runs `program` instead of the menu.
  bool run_then(const std::function<void()>& program);
  int exit_code() const { return exit_code_; }

  // --- the screen
  uint8_t ch(int x, int y) const { return machine.video.char_at(x, y); }
  uint8_t attr(int x, int y) const { return machine.video.attr_at(x, y); }
  // `n` characters from (x, y), bytes as they are.
  std::string text(int x, int y, int n) const;
  // The attribute of `n` cells from (x, y) when they all share one, else -1.
  int attr_run(int x, int y, int n) const;
  std::string dump() const { return rig.dump(); }
  // The grid position whose 17 cells show `highlight_color`; (0, 0) when none.
  std::pair<int, int> highlight(uint8_t highlight_color = 0x4F) const;

 private:
  int exit_code_ = -1;
};

// The seven lines of a hand-off, CR LF line ends, as tqsys.bat holds them.
std::string crlf(std::string_view lf_text);

}  // namespace tq::menu::tests
