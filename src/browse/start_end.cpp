// The program entry, its start, its end and the transitions of its state
// machine.
#include <utility>

#include "browse/browse_program.h"
#include "browse/screen_layout.h"
#include "browse/search_path.h"
#include "common/transition.h"

namespace tq::browse {

using layout::kBoxAttr;

namespace {
// The whole screen of the caller, put back at the end.
constexpr int kCallerScreenSlot = 1;
}  // namespace

BrowseProgram::BrowseProgram(platform::Machine& machine)
    : machine_(&machine),
      screen_(machine, common::kBrowseToolkit),
      input_(screen_, common::kBrowseLineInput) {}

BrowseProgram::~BrowseProgram() {
  // The caller's own handling of disk errors is back once the browser ends.
  if (hook_installed_) machine_->disk().set_critical_error_hook(std::move(callers_hook_));
}

int BrowseProgram::run() {
  common::run_screens(kStartUp, [this](int screen) { enter(screen); });
  return 0;
}

void BrowseProgram::enter(int screen) {
  switch (screen) {
    case kProgramEnd:
      return;
    case kStartUp:
      if (!start()) return;
      [[fallthrough]];
    default:
      list_entries();
  }
}

void BrowseProgram::go_to_listing() {
  throw common::Transition{kListing};
}

void BrowseProgram::end_program() {
  throw common::Transition{kProgramEnd};
}

bool BrowseProgram::start() {
  auto& disk = machine_->disk();
  // A drive that is not ready must not stop the browser with a question:
  // the search just finds nothing, and the flag tells the path check.
  callers_hook_ = disk.critical_error_hook();
  disk.set_critical_error_hook([this](const platform::CriticalError&) {
    state_.critical_error = true;
    return platform::CriticalAction::fail;
  });
  hook_installed_ = true;

  state_.saved_cursor_x = machine_->video.cursor_x();
  state_.saved_cursor_y = machine_->video.cursor_y();
  screen_.mouse_reset();

  if (!disk.current_directory(0)) return false;
  state_.start_drive = disk.current_drive();
  state_.start_dir = disk.current_path();

  screen_.save_area(1, 1, platform::kScreenColumns, platform::kScreenRows, kCallerScreenSlot);
  draw_frames();
  // The root of the current drive, not the directory the browser was started
  // in: a program is looked for from the top of the drive.
  state_.search_path = root_search_path(static_cast<char>('A' + state_.start_drive));
  write_search_path();
  screen_.cursor_off();
  screen_.mouse_show();
  return true;
}

void BrowseProgram::draw_frames() {
  screen_.open_box(1, 23, 80, 25, kBoxAttr);
  screen_.draw_frame(1, 23, 80, 25, kBoxAttr, 1);
  screen_.open_box(1, 1, 80, 4, kBoxAttr);
  screen_.draw_frame(1, 1, 80, 4, kBoxAttr, 1);
}

void BrowseProgram::return_to_start_dir() {
  auto& disk = machine_->disk();
  disk.select_drive(state_.start_drive);
  disk.change_directory(state_.start_dir);
}

void BrowseProgram::end_browser() {
  state_.entries = {};
  machine_->console.set_text_attr(kBoxAttr);
  screen_.mouse_hide();
  screen_.restore_area(1, 1, platform::kScreenColumns, platform::kScreenRows, kCallerScreenSlot);
  machine_->console.window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  machine_->video.set_cursor(state_.saved_cursor_x, state_.saved_cursor_y);
  screen_.cursor_on();
  return_to_start_dir();
  end_program();
}

void BrowseProgram::fatal(std::string_view text) {
  state_.entries = {};
  screen_.mouse_hide();
  screen_.clear_screen(kBoxAttr);
  auto& con = machine_->console;
  con.window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  con.set_text_attr(kBoxAttr);
  con.write_dos_output(text);
  return_to_start_dir();
  end_program();
}

int run_browse_program(platform::Machine& machine) {
  BrowseProgram program(machine);
  return program.run();
}

}  // namespace tq::browse
