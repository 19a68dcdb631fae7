// The four passwords: the exit, run, submenu and setup passwords. The loader
// of tqpass.dat with its refusal screen, the prompt with its three tries, the
// message box it uses and the countdown joke after the third wrong answer.
#include <array>
#include <string_view>

#include "common/password_store.h"
#include "common/transition.h"
#include "menu/matching.h"
#include "menu/menu_program.h"
#include "platform/disk/disk.h"
#include "platform/exec/exec.h"
#include "platform/keys.h"

namespace tq::menu {

namespace {

using platform::FileMode;
using platform::OpenMode;

constexpr std::string_view kMissingFileLine =
    "Can't find TQPASS.DAT (the password data file), please replace it\n";
constexpr std::string_view kTamperedFileLine =
    "Password file has been tampered with, please restore original!\n";
constexpr std::array<std::string_view, 3> kRefusalLines{
    "If you continue you won't be able to quit this program due to \n",
    "password protection\n",
    "type F1 to run anyway or any other key to quit:\n ",
};

// The save slots: the message box over the prompt, the prompt over the menu.
constexpr int kMessageSaveSlot = 1;
constexpr int kPromptSaveSlot = 2;

struct Rect {
  int left, top, right, bottom;
};
constexpr Rect kPromptBox{5, 10, 75, 15};
constexpr Rect kMessageBox{10, 12, 70, 14};
constexpr Rect kJokeBox{25, 6, 55, 17};

constexpr int kAnswerLength = 66;

// What the user is told after the first, second and third wrong answer.
constexpr std::array<std::string_view, 3> kWrongAnswerMessages{
    "Wrong, guess again",
    "One more try...",
    "You failed three times!",
};

}  // namespace

void MenuProgram::load_passwords() {
  switch (common::read_password_file(machine_->disk(), state_.passwords)) {
    case common::PasswordFileRead::loaded:
      return;
    case common::PasswordFileRead::missing:
      screen_.cursor_on();
      refuse_password_file(kMissingFileLine);
      return;
    case common::PasswordFileRead::tampered:
      refuse_password_file(kTamperedFileLine);
      return;
  }
}

void MenuProgram::refuse_password_file(std::string_view first_line) {
  auto& con = machine_->console;
  screen_.clear_screen(0x07);
  screen_.reset_video_mode();
  con.gotoxy(1, 5);
  con.write(first_line);
  for (std::string_view line : kRefusalLines) con.write(line);
  // Locked slots ask for a password that no answer can give.
  state_.passwords = formats::locked_password_slots();
  if (screen_.read_key() != platform::key::kF1) end_program();
}

void MenuProgram::ask_password(int kind) {
  if (kind < 1 || kind > static_cast<int>(formats::kPasswordSlotCount)) return;
  const formats::PasswordSlot& password = state_.passwords[static_cast<size_t>(kind - 1)];
  if (password[0] == '\0') return;

  screen_.save_area(kPromptBox.left, kPromptBox.top, kPromptBox.right, kPromptBox.bottom,
                    kPromptSaveSlot);
  for (const std::string_view wrong : kWrongAnswerMessages) {
    if (read_password_answer(password)) {
      screen_.restore_area(kPromptBox.left, kPromptBox.top, kPromptBox.right, kPromptBox.bottom,
                           kPromptSaveSlot);
      return;
    }
    show_message(wrong);
  }
  timer_joke();
}

bool MenuProgram::read_password_answer(const formats::PasswordSlot& password) {
  auto& con = machine_->console;
  screen_.open_box(kPromptBox.left, kPromptBox.top, kPromptBox.right, kPromptBox.bottom, 0x1F);
  screen_.draw_frame(kPromptBox.left, kPromptBox.top, kPromptBox.right, kPromptBox.bottom, 0x1E, 1);
  con.set_text_attr(0x1F);
  con.gotoxy(7, 12);
  con.write("Enter your password:");
  open_input_field(7, 13, kAnswerLength);
  try {
    input_.input_line(kAnswerLength, true, common::Echo::masked);
  } catch (const common::Transition&) {
    // Escape: the half-typed answer does not stay behind in the buffer.
    input_.set_text({});
    throw;
  }
  const bool right = password_matches(input_.buffer(), password);
  // The answer is compared where it was typed and wiped at once.
  input_.set_text({});
  return right;
}

void MenuProgram::show_message(std::string_view text) {
  auto& con = machine_->console;
  const int x = con.wherex();
  const int y = con.wherey();
  screen_.save_area(kMessageBox.left, kMessageBox.top, kMessageBox.right, kMessageBox.bottom,
                    kMessageSaveSlot);
  screen_.open_box(kMessageBox.left, kMessageBox.top, kMessageBox.right, kMessageBox.bottom, 0x0F);
  screen_.draw_frame(kMessageBox.left, kMessageBox.top, kMessageBox.right, kMessageBox.bottom, 0x0E,
                     1);
  con.gotoxy(40 - static_cast<int>(text.size()) / 2, 13);
  screen_.cursor_off();
  con.set_text_attr(0x0F);
  con.write(text);
  screen_.read_key();
  screen_.restore_area(kMessageBox.left, kMessageBox.top, kMessageBox.right, kMessageBox.bottom,
                       kMessageSaveSlot);
  // The cursor goes back, but stays hidden.
  con.gotoxy(x, y);
}

void MenuProgram::timer_joke() {
  auto& con = machine_->console;
  auto& disk = machine_->disk();
  // The joke is installed only on request: without timer.exe there is none.
  const auto timer = disk.open("timer.exe", OpenMode::read, FileMode::binary);
  if (!timer) go_to_menu_screen();
  disk.close(timer.value);

  screen_.save_area(kJokeBox.left, kJokeBox.top, kJokeBox.right, kJokeBox.bottom, kMessageSaveSlot);
  screen_.open_box(kJokeBox.left, kJokeBox.top, kJokeBox.right, kJokeBox.bottom, 0x0F);
  screen_.draw_frame(kJokeBox.left, kJokeBox.top, kJokeBox.right, kJokeBox.bottom, 0x0E, 1);
  con.set_text_attr(0x0F);
  con.gotoxy(29, 7);
  con.write("SECONDS TILL DETONATION");
  // The countdown writes into this box: the child sees the same screen. Its
  // exit code, and whether it ran at all, change nothing.
  machine_->exec().run("timer.exe", {});
  con.set_text_attr(0x0F);
  con.gotoxy(36, 12);
  con.put(0x01);  // the face of the PC character set
  con.write(" BANG! ");
  con.put(0x01);
  con.gotoxy(30, 15);
  con.write("Will you quit guessing");
  con.gotoxy(32, 16);
  con.write("the passwords now?");
  screen_.flush_keys();
  screen_.read_key();
  screen_.restore_area(kJokeBox.left, kJokeBox.top, kJokeBox.right, kJokeBox.bottom,
                       kMessageSaveSlot);
  go_to_menu_screen();
}

}  // namespace tq::menu
