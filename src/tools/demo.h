// tqm --demo: a ready machine to try the menu system in.
#pragma once

#include <string>

namespace tq::tools {

// Lays out a demonstration machine in `dir` (empty: a demo/ folder beside
// the tqm executable, that is under the build directory) and points
// TQ_DRIVES of this process at it, so that running C:\TQM.BAT next starts
// the demo:
//   C: = dir/C: the system in C:\TQMENU (the build's distribution files),
//        TQM.BAT at C:\, a main menu, a submenu and a few batch files;
//   D: = the host's root, for host programs such as a shell or top.
// A folder that is already there is reused: the programs are refreshed
// from the build, the menus and settings the user may have changed stay.
// Returns 0, or 1 after a message on standard error.
int lay_out_demo(const std::string& dir);

}  // namespace tq::tools
