// The installation: copying the system to a hard disk, TQM.BAT and the first TQM.DAT.
#pragma once

namespace tq::setup {

class SetupProgram;

// What this screen keeps between its steps; put back to its start by every
// main screen.
struct InstallState {
  void reset() { *this = InstallState{}; }
};

// The screen; it ends by going to the main screen (or ending setup).
[[noreturn]] void run_installation(SetupProgram& setup);

}  // namespace tq::setup
