// The options box of Space and F5, setup on F1 and the documentation on F2.
// They are still to be built: for now their keys do nothing.
#include "menu/menu_program.h"

namespace tq::menu {

// Fills the command options from the options box and returns true to go on
// with the start; Escape in the box goes to the menu screen. For now no box
// is shown and nothing is started.
bool MenuProgram::ask_command_options() {
  return false;
}

// Runs setup.exe after the setup password has been given, then reads the
// settings again and shows the main menu. For now it does nothing.
void MenuProgram::run_setup() {}

// Runs read.exe with TQMENU.DOC, then shows the menu screen. For now it does
// nothing.
void MenuProgram::show_documentation() {}

}  // namespace tq::menu
