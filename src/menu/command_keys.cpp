// The options box of Space and F5, setup on F1 and the documentation on F2.
#include "menu/menu_program.h"
#include "platform/exec/exec.h"

namespace tq::menu {

namespace {

constexpr int kOptionsSaveSlot = 0;
constexpr int kOptionsLength = 76;

// A setup that cannot be started: a low tone, and the menu goes on.
constexpr int kNoSetupToneHz = 60;
constexpr int kNoSetupToneMs = 300;
// colors.inf gone after setup: a higher, longer tone, as there is no key
// wait.
constexpr int kMissingColorsToneHz = 300;
constexpr int kMissingColorsToneMs = 400;

}  // namespace

void MenuProgram::ask_command_options() {
  auto& con = machine_->console;
  con.window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  screen_.save_area(1, 15, 80, 20, kOptionsSaveSlot);
  screen_.blank_area(1, 15, 79, 19, 0x1F);
  screen_.draw_frame(1, 15, 80, 20, 0x1E, 2);
  con.set_text_attr(0x1F);
  con.gotoxy(26, 17);
  con.write("Enter command line options: ");
  open_input_field(3, 18, kOptionsLength);
  // Escape in the field goes to the menu screen: nothing is started.
  input_.input_line(kOptionsLength, true, common::Echo::plain);
  state_.command_options = input_.text();
  screen_.restore_area(1, 15, 80, 20, kOptionsSaveSlot);
  con.set_text_attr(state_.active_colors().menu_color);
}

void MenuProgram::run_setup() {
  if (!machine_->exec().run("setup.exe", {}).loaded) {
    screen_.tone(kNoSetupToneHz, kNoSetupToneMs);
    // The menu goes on as it was: the setup password's field left its red
    // text attribute and a visible cursor behind.
    machine_->console.set_text_attr(state_.active_colors().menu_color);
    screen_.cursor_off();
    return;
  }
  // Whatever setup did or returned, the settings, the passwords and the
  // main menu are taken from the files again.
  read_config();
  state_.double_click = state_.config.double_click_on();
  state_.slide = state_.config.slide_on();
  if (!read_colors()) {
    // The colours held before stay; the menu is drawn over the message at
    // once.
    screen_.tone(kMissingColorsToneHz, kMissingColorsToneMs);
    show_missing_colors();
  }
  state_.in_submenu = false;
  state_.launch.submenu_entry = false;
  load_passwords();
  go_to_menu_screen();
}

void MenuProgram::show_documentation() {
  // No message when the viewer or the guide is missing: the menu comes
  // back either way.
  machine_->exec().run("read.exe", {"TQMENU.DOC"});
  go_to_menu_screen();
}

}  // namespace tq::menu
