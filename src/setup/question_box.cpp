// The question box: one question in a framed box in the middle of the
// screen, exactly two answers, and the screen given back as it was.
#include <cctype>

#include "platform/keys.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

constexpr int kTop = 11, kBottom = 15, kTextRow = 13;
// Questions of 58 characters or more get the whole width of the screen.
constexpr int kWideFrom = 58;
constexpr int kSaveSlot = 2;
constexpr uint8_t kBoxAttr = 0x1F;    // bright white on blue
constexpr uint8_t kFrameAttr = 0x0E;  // yellow on black
constexpr int kSingleLine = 1;
// The echoed answer stays this long before the box goes.
constexpr int kEchoPauseMs = 300;

struct Answers {
  char first, second;  // upper case
};

Answers answers_of(QuestionKind kind) {
  return kind == QuestionKind::yes_no ? Answers{'Y', 'N'} : Answers{'M', 'S'};
}

}  // namespace

bool SetupProgram::ask_question(std::string_view text, QuestionKind kind, QuestionEscape escape) {
  auto& con = console();
  const int cursor_x = con.wherex(), cursor_y = con.wherey();
  const int length = static_cast<int>(text.size());
  const int left = length < kWideFrom ? 10 : 1;
  const int right = length < kWideFrom ? 70 : 80;
  screen_.save_area(left, kTop, right, kBottom, kSaveSlot);
  screen_.blank_area(left, kTop, right, kBottom, kBoxAttr);
  con.set_text_attr(kBoxAttr);
  screen_.draw_frame(left, kTop, right, kBottom, kFrameAttr, kSingleLine);
  const int column = 40 - length / 2;
  const auto write_question = [&] {
    con.gotoxy(column, kTextRow);
    con.write(text);
  };
  write_question();

  const Answers answers = answers_of(kind);
  for (;;) {
    const int k = screen_.read_key();
    const int upper = k < 128 ? std::toupper(k) : k;
    if (upper == answers.first || upper == answers.second) {
      const bool first = upper == answers.first;
      con.put(static_cast<uint8_t>(upper));
      screen_.delay(kEchoPauseMs);
      screen_.restore_area(left, kTop, right, kBottom, kSaveSlot);
      if (!first) con.set_text_attr(state_.palette.box_attr);
      con.gotoxy(cursor_x, cursor_y);
      return first;
    }
    if ((k == platform::key::kEscape || k == platform::key::kF9) &&
        escape == QuestionEscape::main_screen)
      go_to_main_screen();
    write_question();
  }
}

}  // namespace tq::setup
