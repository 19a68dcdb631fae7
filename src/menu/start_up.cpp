// The program entry, its start-up and the transitions of its state machine.
#include <algorithm>

#include "common/program_path.h"
#include "common/transition.h"
#include "menu/menu_program.h"
#include "platform/exec/exec.h"

namespace tq::menu {

namespace {
constexpr size_t kInstallDirCells = 80;
}  // namespace

MenuProgram::MenuProgram(platform::Machine& machine, std::string_view own_dos_path)
    : machine_(&machine),
      screen_(machine, common::kMenuToolkit),
      input_(screen_, common::kMenuLineInput),
      own_dos_path_(own_dos_path) {}

int MenuProgram::run() {
  common::run_screens(kStartUp, [this](int screen) { enter(screen); });
  leave_no_choice();
  return 0;
}

void MenuProgram::enter(int screen) {
  switch (screen) {
    case kProgramEnd:
      return;
    case kStartUp:
      start_up();
      [[fallthrough]];
    default:
      show_menu_screen();
  }
}

void MenuProgram::go_to_menu_screen() {
  throw common::Transition{kMenuScreen};
}

void MenuProgram::end_program() {
  throw common::Transition{kProgramEnd};
}

void MenuProgram::start_up() {
  // Ctrl-C and Ctrl-Break never stop the program: the machine hands them
  // over as ordinary keys (character 3, and code 256 for Ctrl-Break), which
  // the main loop gives to the speed search like any key without a command.
  // The batch that brought the program here has run; a run that ends
  // without a word (killed) must not start it again.
  remove_tqsys_batch();
  state_.install_dir =
      common::program_path(*machine_, own_dos_path_, "tqmenu.exe").substr(0, kInstallDirCells);
  load_passwords();
  read_config();
  const platform::DosVersion dos = machine_->exec().dos_version();
  state_.old_dos = dos.major <= 3 && dos.minor < 30;
  // C:\TQMENU\TQMENU.EXE gives C:\TQMENU; C:\TQMENU.EXE gives C: alone.
  if (const size_t b = state_.install_dir.rfind('\\'); b != std::string::npos)
    state_.install_dir.resize(b);
  state_.slide = state_.config.slide_on();
  state_.colors.main = formats::kBuiltinColors.main;
  state_.colors.submenu_entry_color = formats::kBuiltinColors.submenu_entry_color;
  state_.double_click = state_.config.double_click_on();
  if (!read_colors()) {
    show_missing_colors();
    screen_.read_key();
  }
  screen_.mouse_reset();
  screen_.reset_video_mode();
  machine_->console.window(1, 1, platform::kScreenColumns, platform::kScreenRows);
}

void MenuProgram::show_missing_colors() {
  screen_.clear_screen(0x07);
  machine_->console.set_text_attr(0x07);
  machine_->console.write("Can't find COLORS.INF");
}

int run_menu_program(platform::Machine& machine, std::string_view own_dos_path) {
  MenuProgram program(machine, own_dos_path);
  return program.run();
}

}  // namespace tq::menu
