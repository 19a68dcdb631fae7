// The four passwords: the exit, run, submenu and setup passwords.
//
// The password file's loader and the prompt with its three tries are still
// to be built; until then no slot is filled, and an empty slot asks nothing.
#include "menu/menu_program.h"

namespace tq::menu {

// Fills the slots from tqpass.dat; may show the refusal screen and end the
// program. For now the slots stay empty.
void MenuProgram::load_passwords() {}

// Returns when the action of `kind` (0 none, 1 exit, 2 run, 3 submenu,
// 4 setup) may go ahead; a third wrong answer or Escape goes to the menu
// screen instead and never returns. For now every request is granted.
void MenuProgram::ask_password(int /*kind*/) {}

}  // namespace tq::menu
