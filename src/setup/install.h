// The installation: copying the system to a hard disk, TQM.BAT and the
// first TQM.DAT, with the known-program search (known_programs.h) to fill it.
//   install.cpp       the path dialogue, making the directory current, the
//                     copy list, the two questions, TQM.DAT, TQM.BAT and the
//                     closing notice
//   install_copy.cpp  copy_file and the progress bar
#pragma once

#include <string>
#include <string_view>

namespace tq::setup {

class SetupProgram;

// What this screen keeps between its steps; put back to its start by every
// main screen.
struct InstallState {
  // The typed path after clean-up: no blanks, no trailing backslash.
  std::string directory;
  // A file was not copied, or TQM.BAT was not written: the closing notice
  // says the installation is incomplete.
  bool error = false;
  // The last bar cell drawn, counted from column 13 (0: none yet).
  int bar_position = 0;
  // The 1555-byte marks passed in this installation; only the first 106
  // move the bar.
  int byte_steps = 0;
  // The known-program search: the drive it looks on, and the table slot
  // that the next program found takes.
  char scan_drive = 'C';
  int found_programs = 0;
  // A search ran in this installation: the closing notice says what it found.
  bool searched = false;

  void reset() { *this = InstallState{}; }
};

// The screen; it ends by going to the main screen (or ending setup).
[[noreturn]] void run_installation(SetupProgram& setup);

// Copies the file `name` from the directory setup runs from into the
// installation directory, in the copy box at the bottom of the screen; a
// file that cannot be read or written is reported, skipped and marks the
// installation incomplete. The copy is whole or not there: a write that
// fails leaves the file that was there before (or none) under the name.
// When both are the same file nothing is copied and the bar moves by
// `weight` steps. Whether the file is in the installation directory now.
bool copy_file(SetupProgram& setup, std::string_view name, int weight);

// One half cell more of the progress bar on row 16: a half block, then a
// full one, from column 14 to column 66; a full bar stays full.
void progress_step(SetupProgram& setup);

}  // namespace tq::setup
