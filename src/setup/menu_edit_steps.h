// Steps that adding, removing and editing share.
#pragma once

#include <string_view>

namespace tq::setup {

class SetupProgram;

// The main menu's picker with "Select a submenu": the slot of the submenu
// entry chosen, or, for an entry without "*", `not_a_menu` written at
// (x, y), a key, and the main screen. Remembers the submenu and its title.
int choose_submenu(SetupProgram& setup, std::string_view not_a_menu, int x, int y);

// A one-letter answer read where the question stands: "Y" or "N" in either
// case, written in upper case behind it; any other key writes the question
// again (`ask`) and reads again. True for Y.
bool read_yes_no_inline(SetupProgram& setup, void (*ask)(SetupProgram&));

}  // namespace tq::setup
