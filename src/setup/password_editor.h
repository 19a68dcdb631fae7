// The password editor: the four passwords of tqpass.dat.
#pragma once

namespace tq::setup {

class SetupProgram;

// What this screen keeps between its steps; put back to its start by every
// main screen.
struct PasswordEditorState {
  void reset() { *this = PasswordEditorState{}; }
};

// The screen; it ends by going to the main screen (or ending setup).
[[noreturn]] void run_password_editor(SetupProgram& setup);

}  // namespace tq::setup
