// tqm --demo: a ready machine to try the menu system in.
#pragma once

#include <string>

namespace tq::tools {

// Lays out a demonstration machine in `dir` from the distribution folder
// `dist`, and points TQ_DRIVES of this process at it, so that running
// C:\TQM.BAT next starts the demo:
//   C: = dir/C: the system in C:\TQMENU (the distribution's files),
//        TQM.BAT at C:\, a main menu, a submenu and a few batch files;
//   D: = the host's root, for host programs such as a shell or top.
// A folder that is already there is reused: the programs are refreshed
// from the distribution, the menus and settings the user may have changed
// stay. Returns 0, or 1 after a message on standard error.
int lay_out_demo(const std::string& dir, const std::string& dist);

// Where the demo goes when the user names no folder: demo/ beside the tqm
// of a build (in the build directory), or for an installed tqm a folder
// under the user's data directory ($XDG_DATA_HOME/tqmenu/demo, else
// ~/.local/share/tqmenu/demo). Empty when there is no such place.
std::string default_demo_folder(const std::string& tqm_folder, bool installed);

}  // namespace tq::tools
