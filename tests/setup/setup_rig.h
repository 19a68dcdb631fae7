// The setup program on the sim machine over a temporary C: drive: an
// installation in C:\TQMENU with SETUP.EXE and its settings files, keys
// scripted, and the screen and the files read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/menu_config.h"
#include "platform/sim/sim_disk_rig.h"
#include "setup/setup_state.h"

namespace tq::setup {
class SetupProgram;
}

namespace tq::setup::tests {

using Entries = std::vector<std::pair<std::string, std::string>>;

class SetupRig {
 public:
  // `drives` as for SimDiskRig ("C", "CD").
  explicit SetupRig(std::string_view drives = "C");

  platform::sim::SimDiskRig rig;
  platform::sim::SimHost& host = rig.host;
  platform::sim::SimExec& exec = rig.exec;
  platform::Machine& machine = rig.machine;

  // Written into C:\TQMENU as TQM.CFG by run() unless left out.
  formats::MenuConfig config;
  bool write_config = true;
  // run() puts an empty SETUP.EXE into C:\TQMENU unless left out (a
  // setup started from elsewhere, a new user's empty drive).
  bool put_setup_exe = true;
  // Argument zero as the program gets it.
  std::string own_path = "C:\\TQMENU\\SETUP.EXE";
  // The current directory run() makes, as a DOS path.
  std::string current_dir = "\\TQMENU";

  // A file in C:\TQMENU, bytes as given.
  void put(std::string_view name, std::string_view bytes) const;
  // A menu file in C:\TQMENU (TQM.DAT, MENU3.DAT), CR LF line ends.
  void menu_file(std::string_view name, const Entries& entries) const;
  void main_menu(const Entries& entries) const { menu_file("TQM.DAT", entries); }
  // A file in C:\TQMENU, or nothing when it is missing.
  std::optional<std::string> file(std::string_view name) const;

  // Writes the settings, makes the current directory and runs setup until
  // it ends (false) or the script runs out while it waits (true).
  bool run();
  int exit_code() const { return exit_code_; }
  // Runs `piece` on a setup program that has not started up (its state as
  // built), for the shared pieces: the grid, the question box. A transition
  // it throws is caught and kept. True when the script ran out.
  bool run_piece(const std::function<void(SetupProgram&)>& piece);
  std::optional<int> transition;
  // Setup's state as the run left it (also when the script ran out).
  std::optional<SetupState> state;

  // --- the screen
  uint8_t ch(int x, int y) const { return machine.video.char_at(x, y); }
  uint8_t attr(int x, int y) const { return machine.video.attr_at(x, y); }
  // `n` characters from (x, y), bytes as they are.
  std::string text(int x, int y, int n) const;
  // The attribute of `n` cells from (x, y) when they all share one, else -1.
  int attr_run(int x, int y, int n) const;
  std::string dump() const { return rig.dump(); }
  // The row of the main screen's bar (bright white on red over columns
  // 30-51), 0 when no row shows it.
  int main_bar_row() const;
  // The first picker cell (columns 7, 24, 41, 58 by rows 4..14) that shows
  // the bar over its 17 cells; (0, 0) when none.
  std::pair<int, int> picker_bar() const;

 private:
  int exit_code_ = -1;
};

// The bytes of a menu file of these entries.
std::string menu_bytes(const Entries& entries);

}  // namespace tq::setup::tests
