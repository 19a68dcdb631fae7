// Steps that adding, removing and editing share.
#pragma once

#include <string_view>

namespace tq::setup {

class SetupProgram;

// The submenu of this visit: the one remembered, else the main menu's
// picker with "Select a submenu" (the grid's style back to 0 after it). An
// entry without "*" writes `not_a_menu` at (x, y), waits for a key and goes
// to the main screen. The slot of the submenu's entry; it and its title
// are remembered.
int submenu_of_this_visit(SetupProgram& setup, std::string_view not_a_menu, int x, int y);

// A one-letter answer read where the question stands: "Y" or "N" in either
// case, written in upper case behind it; any other key writes the question
// again (`ask`) and reads again. True for Y.
bool read_yes_no_inline(SetupProgram& setup, void (*ask)(SetupProgram&));

}  // namespace tq::setup
