// The configuration editor: the settings of tqm.cfg, and setup's reader of it.
#pragma once

namespace tq::setup {

class SetupProgram;

// What this screen keeps between its steps; put back to its start by every
// main screen.
struct ConfigEditorState {
  void reset() { *this = ConfigEditorState{}; }
};

// The screen; it ends by going to the main screen (or ending setup).
[[noreturn]] void run_config_editor(SetupProgram& setup);

// Fills the program's MenuConfig from tqm.cfg in the current directory;
// leaves it as it was when the file cannot be read.
void read_configuration(SetupProgram& setup);

}  // namespace tq::setup
