// The configuration editor: the settings of tqm.cfg (the special program,
// the blank delay, the mouse settings and the menu direction), each written
// as soon as it is changed; and setup's reader and writer of tqm.cfg.
#pragma once

#include <cstdint>
#include <string_view>

namespace tq::setup {

class SetupProgram;

// Nothing of this screen outlives a change: the file is the state.
struct ConfigEditorState {
  void reset() { *this = ConfigEditorState{}; }
};

// The screen; it ends by going to the main screen (or ending setup).
[[noreturn]] void run_config_editor(SetupProgram& setup);

// Fills the program's MenuConfig from tqm.cfg in the current directory;
// leaves it as it was when the file cannot be read.
void read_configuration(SetupProgram& setup);

// Replaces tqm.cfg with the program's MenuConfig. When it cannot be
// written the old file stays, and setup sounds the file error signal and
// says so with the reason in a message box.
void write_configuration(SetupProgram& setup);

// The blank delay stored for what was typed: the decimal number at the
// start of the text (none reads as 0); 0 to 127 as typed, 128 to 500 the
// longest delay the file holds (127), a negative number or one above 500
// the default of 5 minutes.
int8_t blank_delay_of(std::string_view typed);

}  // namespace tq::setup
