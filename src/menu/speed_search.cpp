// The speed search: a key without a command of its own opens a small box with
// that key's character typed, and Enter moves the highlight to the first
// entry whose title begins with the text.
#include "menu/menu_program.h"

namespace tq::menu {

// Returns to the main loop with the highlight moved (or not); Escape in the
// box goes to the menu screen. The box is still to be built: for now the key
// does nothing.
void MenuProgram::speed_search(int /*key*/) {}

}  // namespace tq::menu
