// Not written yet: the choice comes straight back to the main screen.
#include "setup/color_editor.h"
#include "setup/setup_program.h"

namespace tq::setup {

void run_color_editor(SetupProgram& setup) {
  setup.go_to_main_screen();
}

}  // namespace tq::setup
