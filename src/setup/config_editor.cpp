// The configuration editor is not written yet: the choice comes straight
// back to the main screen. Setup's reader of tqm.cfg is here.
#include "formats/bytes.h"
#include "formats/menu_config.h"
#include "setup/config_editor.h"
#include "setup/setup_program.h"

namespace tq::setup {

void run_config_editor(SetupProgram& setup) {
  setup.go_to_main_screen();
}

void read_configuration(SetupProgram& setup) {
  const auto file = setup.read_file("tqm.cfg", platform::FileMode::binary);
  if (file) setup.state().config = formats::decode_config(formats::as_bytes(file.value));
}

}  // namespace tq::setup
