// The colour editor: the main menu's and the submenus' colours in colors.inf,
// chosen on a list of settings with a grid of the 128 attributes and a live
// preview, and written after a confirmation.
#pragma once

#include "formats/color_set.h"
#include "setup/color_settings.h"

namespace tq::setup {

class SetupProgram;

struct ColorEditorState {
  // What the editor works on: setup's own starting values until a
  // colors.inf has been read. They live for the whole run, so a visit that
  // finds no file goes on with what the last visit left.
  formats::MenuColors colors = formats::kSetupStartingColors;
  ColorMode mode = ColorMode::main;

  // Every main screen: the mode starts afresh, the colours stay.
  void reset() { mode = ColorMode::main; }
};

// The screen; it ends by going to the main screen (or ending setup).
[[noreturn]] void run_color_editor(SetupProgram& setup);

// Fills the colours from colors.inf in the current directory, else from
// \colors.inf at the root; keeps them when neither can be read.
void read_colors(SetupProgram& setup);

}  // namespace tq::setup
