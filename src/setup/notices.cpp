// The small notices that every setup screen shares: the file error beep,
// the message box, the DOS error question and the fatal file errors.
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

constexpr int kSingleLine = 1;

// The message box, over the middle of the screen.
constexpr int kMessageLeft = 10, kMessageTop = 11, kMessageRight = 70, kMessageBottom = 15;
constexpr int kMessageSlot = 9;
constexpr int kMessageColumn = 16, kMessageRow = 13;
constexpr uint8_t kMessageAttr = 0x74;  // red on light grey
constexpr uint8_t kMessageFrameAttr = 0x7E;

// A DOS error: one high tone before the question.
constexpr int kDosErrorHz = 1000;
constexpr int kDosErrorMs = 200;

}  // namespace

void SetupProgram::error_beep() {
  screen_.tone(300, 130);
  screen_.tone(180, 200);
}

void SetupProgram::message_box(std::string_view text) {
  auto& con = console();
  const int x = con.wherex(), y = con.wherey();
  screen_.save_area(kMessageLeft, kMessageTop, kMessageRight, kMessageBottom, kMessageSlot);
  open_box(kMessageLeft, kMessageTop, kMessageRight, kMessageBottom, kMessageAttr);
  screen_.draw_frame(kMessageLeft, kMessageTop, kMessageRight, kMessageBottom, kMessageFrameAttr,
                     kSingleLine);
  con.set_text_attr(kMessageAttr);
  screen_.cursor_on();
  con.gotoxy(kMessageColumn, kMessageRow);
  con.write(text);
  screen_.cursor_off();
  screen_.read_key();
  screen_.restore_area(kMessageLeft, kMessageTop, kMessageRight, kMessageBottom, kMessageSlot);
  con.gotoxy(x, y);
}

platform::CriticalAction SetupProgram::critical_error_handler(const platform::CriticalError&) {
  screen_.tone(kDosErrorHz, kDosErrorMs);
  state_.critical_error = true;
  // Leaving for the main screen from inside a failing DOS call is no
  // answer: Escape and F9 ask again, like any key that is not Y or N.
  if (ask_question("DOS error, retry operation? (Y/N): ", QuestionKind::yes_no,
                   QuestionEscape::ask_again))
    return platform::CriticalAction::retry;
  // No: the call fails cleanly first (a rewrite keeps the old file), then
  // setup ends.
  leave_after_disk_call_ = true;
  return platform::CriticalAction::fail;
}

void SetupProgram::after_disk_call() {
  if (!leave_after_disk_call_) return;
  screen_.cursor_on();
  screen_.clear_screen(0x07);
  leave_setup();
}

void SetupProgram::fatal_file_error(std::string_view message) {
  screen_.clear_screen(0x07);
  console().set_text_attr(0x07);
  console().window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  console().gotoxy(1, 1);
  machine_->write_stderr(std::string(message) + "\n");
  screen_.read_key();
  leave_setup();
}

}  // namespace tq::setup
