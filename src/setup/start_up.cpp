// The program entry, its start-up, the transitions of its state machine and
// the one way out.
#include "common/directory_popup.h"
#include "common/program_path.h"
#include "common/transition.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {
constexpr size_t kHomePathCells = 80;
}  // namespace

std::string MenuFile::name() const {
  if (!submenu_slot) return "tqm.dat";
  return "menu" + std::to_string(*submenu_slot) + ".dat";
}

std::string MenuFile::message_name() const {
  return is_main() ? std::string("TQM.DAT") : name();
}

SetupProgram::SetupProgram(platform::Machine& machine, std::string_view own_dos_path)
    : machine_(&machine),
      screen_(machine, common::kSetupToolkit),
      input_(screen_, common::kSetupLineInput),
      own_dos_path_(own_dos_path) {
  // F1 in a program path field picks the program with the directory browser.
  input_.set_popup_hook(common::directory_popup(machine));
}

int SetupProgram::run() {
  common::run_screens(kStartUp, [this](int screen) { enter(screen); });
  return 0;
}

void SetupProgram::enter(int screen) {
  switch (screen) {
    case kProgramEnd:
      return;
    case kStartUp:
      start_up();
      [[fallthrough]];
    default:
      show_main_screen();
  }
}

void SetupProgram::go_to_main_screen() {
  throw common::Transition{kMainScreen};
}

void SetupProgram::start_up() {
  machine_->disk().set_critical_error_hook(
      [this](const platform::CriticalError& e) { return critical_error_handler(e); });
  state_.home_path =
      common::program_path(*machine_, own_dos_path_, "setup.exe").substr(0, kHomePathCells);
  const size_t b = state_.home_path.rfind('\\');
  state_.home_dir_length = b == std::string::npos ? -1 : static_cast<int>(b);
  state_.mouse_present = screen_.mouse_reset();
  // Setup never shows the pointer: it reads only the motion and the buttons.
  if (state_.mouse_present) screen_.mouse_hide();
}

void SetupProgram::leave_setup() {
  screen_.clear_screen(0x07);
  machine_->disk().set_critical_error_hook(nullptr);
  console().set_text_attr(0x07);
  console().window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  console().set_cursor_type(platform::CursorShape::normal);
  screen_.cursor_on();
  console().gotoxy(1, 1);
  throw common::Transition{kProgramEnd};
}

int run_setup_program(platform::Machine& machine, std::string_view own_dos_path) {
  SetupProgram program(machine, own_dos_path);
  return program.run();
}

}  // namespace tq::setup
