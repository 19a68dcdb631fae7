// The colour editor: the main menu's and the submenus' colours in colors.inf.
#pragma once

namespace tq::setup {

class SetupProgram;

// What this screen keeps between its steps; put back to its start by every
// main screen.
struct ColorEditorState {
  void reset() { *this = ColorEditorState{}; }
};

// The screen; it ends by going to the main screen (or ending setup).
[[noreturn]] void run_color_editor(SetupProgram& setup);

}  // namespace tq::setup
