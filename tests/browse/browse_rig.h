// The browser on the sim machine over a temporary C: drive: started from
// C:\TQMENU over a caller's screen of its own, keys and the mouse scripted,
// and the screen and tqdos.inf read back.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/sim_disk_rig.h"

namespace tq::browse::tests {

class BrowseRig {
 public:
  // `drives` as for SimDiskRig ("C", "CD").
  explicit BrowseRig(std::string_view drives = "C");

  platform::sim::SimDiskRig rig;
  platform::sim::SimHost& host = rig.host;
  platform::Machine& machine = rig.machine;

  // Host folders and (empty) files by their path under a drive's folder.
  void dirs(const std::vector<std::string>& relative, char drive = 'C') const;
  void files(const std::vector<std::string>& relative, char drive = 'C') const;

  // Paints the caller's screen, makes C:\TQMENU current and runs the browser
  // until it ends (false) or the script runs out while it waits (true).
  bool run();

  // Every cell of the caller's screen, and where its cursor stood.
  static uint8_t caller_char(int x, int y) { return static_cast<uint8_t>('A' + (x * 7 + y) % 26); }
  static uint8_t caller_attr(int x, int y) { return static_cast<uint8_t>(x * 3 + y * 11); }
  static constexpr int kCallerCursorX = 17, kCallerCursorY = 9;
  // True when every cell shows the caller's screen again.
  ::testing::AssertionResult shows_caller_screen() const;

  // tqdos.inf in C:\TQMENU, bytes as they are.
  std::optional<std::string> answer() const { return rig.file_bytes("TQMENU/TQDOS.INF"); }

  // --- the screen
  uint8_t ch(int x, int y) const { return machine.video.char_at(x, y); }
  uint8_t attr(int x, int y) const { return machine.video.attr_at(x, y); }
  // `n` characters from (x, y), 0 shown as a space.
  std::string text(int x, int y, int n) const;
  // The names on rows 4 to 21, from row 4 down to the last row with one.
  std::vector<std::string> names() const;
  // The search path on the top box's row 2.
  std::string search_path() const;
  // The row whose cells 31-48 carry the bar, 0 when none (-1 when several
  // rows or some cells only).
  int bar_row() const;
  // The row of the scroll bar's thumb, 0 when none.
  int thumb_row() const;

  // --- the mouse: a press and release at a cell, with `hold_ms` between
  // and `after_ms` after.
  void click(int column, int row, int hold_ms = 20, int after_ms = 20);

  std::string dump() const { return rig.dump(); }
};

// "E00" .. "E39" style names: `n` files NAMEnn.EXE in a folder.
std::vector<std::string> numbered_programs(std::string_view folder, int n);

}  // namespace tq::browse::tests
