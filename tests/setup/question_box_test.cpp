// The question box: its two widths, its answers, what it leaves behind, and
// the keys that are no answer.
#include <gtest/gtest.h>

#include <string>

#include "setup/setup_program.h"
#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

// Up to 57 characters the box spans columns 10 to 70, from 58 on the whole width of the screen.
// The text starts at 40 minus half its length, rounded down: 31 gives 40 - 15 = 25, and 58 gives
// 40 - 29 = 11.
TEST(QuestionBox, ItsWidthFollowsTheLengthOfTheQuestion) {
  struct Case {
    int length;
    int left, right, column;
  };
  for (const Case c : {Case{31, 10, 70, 25}, Case{57, 10, 70, 12}, Case{58, 1, 80, 11},
                       Case{70, 1, 80, 5}}) {
    SetupRig r;
    // The ending is 7 characters, so the filler brings the text to exactly c.length.
    const std::string text = std::string(static_cast<size_t>(c.length - 7), 'q') + " (Y/N):";
    // No key is scripted, so the run stops while the question waits and the box is still there to
    // check.
    r.run_piece([&](SetupProgram& s) {
      s.fill_background();
      s.ask_question(text, QuestionKind::yes_no);
    });
    EXPECT_EQ(r.ch(c.left, 11), 0xDA) << c.length << "\n" << r.dump();
    EXPECT_EQ(r.ch(c.right, 15), 0xD9) << c.length;
    EXPECT_EQ(r.attr(c.left, 11), 0x0E);
    EXPECT_EQ(r.attr(c.left + 1, 12), 0x1F);
    EXPECT_EQ(r.ch(c.left + 1, 12), 0);
    if (c.left > 1) {
      // The texture beside it: solid where the column pair and row add up odd.
      const int x = c.left - 1;
      // With the box at column 10, x is 9: (8 / 2 + 11) % 2 is 1, so DBh is expected.
      EXPECT_EQ(r.ch(x, 11), ((x - 1) / 2 + 11) % 2 ? 0xDB : 0xB0);
    }
    EXPECT_EQ(r.text(c.column, 13, c.length), text) << c.length;
    EXPECT_EQ(r.attr(c.column, 13), 0x1F);
  }
}

TEST(QuestionBox, AnswersInEitherCaseGiveTheScreenBackAndLeaveTheirAttribute) {
  struct Case {
    QuestionKind kind;
    const char* key;
    bool result;
    uint8_t attr_after;  // 1Fh after the first answer, the box's after the second
  };
  const Case cases[] = {
      {QuestionKind::yes_no, "y", true, 0x1F},   {QuestionKind::yes_no, "Y", true, 0x1F},
      {QuestionKind::yes_no, "n", false, 0x3A},  {QuestionKind::yes_no, "N", false, 0x3A},
      {QuestionKind::main_sub, "m", true, 0x1F}, {QuestionKind::main_sub, "S", false, 0x3A},
  };
  for (const Case& c : cases) {
    SetupRig r;
    r.host.press(c.key);
    std::optional<bool> answer;
    std::string before, after;
    uint8_t attr = 0;
    int cx = 0, cy = 0;
    r.run_piece([&](SetupProgram& s) {
      s.fill_background();
      // The open box in 3Ah and the cursor at (33, 22) are what the question has to give back;
      // only the attribute may stay changed, at 1Fh after a first answer.
      s.open_box(20, 5, 60, 20, 0x3A);
      s.console().gotoxy(33, 22);
      before = r.dump();
      answer = s.ask_question("Replace old menu entry (Y/N): ", c.kind);
      after = r.dump();
      attr = s.console().text_attr();
      cx = s.console().wherex();
      cy = s.console().wherey();
    });
    // Empty if the question left by a transition or the script ran out, so it is checked before it
    // is read.
    ASSERT_TRUE(answer) << c.key;
    EXPECT_EQ(*answer, c.result) << c.key;
    EXPECT_EQ(after, before) << c.key;
    EXPECT_EQ(attr, c.attr_after) << c.key;
    EXPECT_EQ(std::pair(cx, cy), std::pair(33, 22)) << c.key;
    // The echoed answer stays 300 ms before the box goes.
    EXPECT_GE(r.host.now_ms(), 300);
  }
}

TEST(QuestionBox, EscapeAndF9LeaveForTheMainScreenEveryOtherKeyAsksAgain) {
  for (const char* key : {"Escape", "F9"}) {
    SetupRig r;
    // x and F10 must be passed over, so that the last key is the one that leaves.
    r.host.keys({"x", "F10", key});
    r.run_piece([&](SetupProgram& s) { s.ask_question("Quit (Y/N): ", QuestionKind::yes_no); });
    EXPECT_EQ(r.transition, kMainScreen) << key;
  }
  SetupRig r;
  // m answers only a main_sub question, and ask_again makes Escape and F9 ask again too, so the
  // script runs out with the question still shown.
  r.host.keys({"x", "F10", "Enter", "m", "Escape", "F9"});
  const bool ran_out = r.run_piece([&](SetupProgram& s) {
    s.ask_question("DOS error, retry operation? (Y/N): ", QuestionKind::yes_no,
                   QuestionEscape::ask_again);
  });
  EXPECT_TRUE(ran_out);
  EXPECT_FALSE(r.transition);
  EXPECT_EQ(r.text(23, 13, 35), "DOS error, retry operation? (Y/N): ");
}

}  // namespace
}  // namespace tq::setup::tests
