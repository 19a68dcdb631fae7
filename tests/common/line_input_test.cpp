/*
 * Runs the one-line text editor on a simulated machine: scripted keys go in, and the tests compare
 * the stored text, the cells of the field, and the cursor's place and shape. A test queues its
 * keys first and then starts the edit, which ends by Enter, by a thrown Transition or because the
 * script has no more keys. That last ending lets a test look at the field while it is still being
 * edited. The menu, setup and browser variants go through the same rig, so their differences show
 * up as different expectations.
 */
#include "common/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_rig.h"

namespace tq::common {
namespace {

using platform::CursorShape;

constexpr int kX0 = 10;
constexpr int kY = 5;
constexpr uint8_t kFieldAttr = 0x4F;

// How one edit ended: enter means input_line returned, transition that it threw, and
// script_ran_out that it was still waiting when the keys were used up.
enum class Ending { enter, transition, script_ran_out };

struct Outcome {
  // The target stays -1 unless a Transition is caught, so a normal return cannot pass for a jump
  // to a screen.
  Ending ending = Ending::enter;
  int target = -1;
};

// A program's screen with one field at (kX0, kY), drawn as the callers draw
// it: cells of character 0 in the field colour, the text attribute set and
// the cursor on the first cell.
struct FieldRig {
  platform::sim::SimRig rig;
  TextScreen screen;
  LineInput input;
  // Refers into rig, and members are initialised in declaration order, so rig has to stay declared
  // above screen, input and this reference.
  platform::Video& video = rig.machine.video;

  FieldRig(const ToolkitVariant& toolkit, const LineInputVariant& field)
      : screen(rig.machine, toolkit), input(screen, field) {
    screen.reset_video_mode();
  }

  // Prepares `cells` columns from kX0 on. The cursor is placed last because input_line gets no
  // position: the field begins where the cursor stands.
  void prepare_field(int cells) {
    for (int x = kX0; x < kX0 + cells; ++x) {
      screen.put_char(x, kY, 0);
      screen.put_attr(x, kY, kFieldAttr);
    }
    rig.machine.console.set_text_attr(kFieldAttr);
    rig.machine.console.gotoxy(kX0, kY);
  }

  // Adds to the queue and returns the rig, so calls chain: keys(c.keys).keys({"Enter"}) plays the
  // case's own keys and then Enter.
  FieldRig& keys(const std::vector<std::string>& names) {
    for (const auto& n : names) rig.host.press(n);
    return *this;
  }

  // Draws an empty field and edits in it. With clear false a text given by set_text is kept, but
  // it is not drawn here; showing it is left to the variant under test.
  Outcome edit(int max, bool clear, Echo echo = Echo::plain) {
    prepare_field(max);
    Outcome out;
    // run reports true when the script ended before the lambda did. The Transition is caught
    // inside the lambda, so it counts as a finished run and its target is kept.
    const bool ran_out = rig.run([&] {
      try {
        input.input_line(max, clear, echo);
      } catch (const Transition& t) {
        out = {Ending::transition, t.target};
      }
    });
    if (ran_out) out.ending = Ending::script_ran_out;
    return out;
  }

  // What the field's cells show; a cell holding 0 shows blank.
  std::string shown(int cells) const {
    std::string s;
    for (int x = kX0; x < kX0 + cells; ++x) {
      // Blank cells may hold 0 or a space; both become a space so that one expected string fits
      // either.
      const char ch = static_cast<char>(video.char_at(x, kY));
      s += ch == '\0' ? ' ' : ch;
    }
    return s;
  }
  // Index 0 is the field's first cell: after typing "abc" the cursor is in column 13, which gives
  // 3.
  int cursor_index() const { return video.cursor_x() - kX0; }
};

// One editing script: `preload` is the text before the edit, `max` the field's length, `text` and
// `cursor` what must be left after a closing Enter.
struct EditCase {
  const char* what;
  int max;
  const char* preload;
  std::vector<std::string> keys;
  std::string text;
  int cursor;
};

// Right and typing have different limits. In a field of 3, five Rights stop at index 2 and leave
// two spaces; the typed 'a' then fills index 2 and takes the cursor to 3, one past the last cell.
TEST(LineInput, EditingRules) {
  const EditCase cases[] = {
      {"typing stops at the length", 3, "", {"a", "b", "c", "d"}, "abc", 3},
      {"insert into a full field loses the last character", 3, "abc", {"x"}, "xab", 1},
      {"overwrite replaces", 3, "abc", {"Right", "Insert", "x"}, "axc", 2},
      {"Insert twice is insert again", 5, "abc", {"Insert", "Insert", "x"}, "xabc", 1},
      {"insert in the middle shifts the rest right", 6, "abc", {"Right", "x"}, "axbc", 2},
      {"Right past the end makes spaces", 5, "", {"Right", "Right", "Right", "a"}, "   a", 4},
      {"Right stops at L-1", 3, "", {"Right", "Right", "Right", "Right", "Right", "a"}, "  a", 3},
      {"trailing spaces from Right stay in the answer",
       5,
       "ab",
       {"Right", "Right", "Right", "Right", "Right"},
       "ab  ",
       4},
      {"Left moves back, never before 0",
       5,
       "abc",
       {"Left", "Right", "Right", "Left", "x"},
       "axbc",
       2},
      {"Backspace at 0 does nothing", 5, "abc", {"Backspace"}, "abc", 0},
      {"Backspace removes before the cursor", 5, "abc", {"Right", "Right", "Backspace"}, "ac", 1},
      {"Delete removes under the cursor", 5, "abc", {"Right", "Delete"}, "ac", 1},
      {"Delete at L does nothing", 3, "", {"a", "b", "c", "Delete"}, "abc", 3},
      {"Delete at the end of a shorter text", 5, "ab", {"Right", "Right", "Delete"}, "ab", 2},
      {"keys without a character are ignored",
       5,
       "abc",
       {"Home", "End", "Up", "Down", "PgUp", "PgDn", "F1", "F9", "F10", "Ctrl-F5"},
       "abc",
       0},
      {"Tab is stored", 5, "", {"a", "Tab", "b"}, "a\tb", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FieldRig f(kMenuToolkit, kMenuLineInput);
    f.input.set_text(c.preload);
    f.keys(c.keys).keys({"Enter"});
    ASSERT_EQ(f.edit(c.max, false).ending, Ending::enter) << f.rig.dump(kY, kY);
    EXPECT_EQ(f.input.text(), c.text);
    EXPECT_EQ(f.cursor_index(), c.cursor) << f.rig.dump(kY, kY);
    // The expected cells are the text padded with spaces to the field's length, so "ac" in a field
    // of 5 becomes "ac   ". This catches a deletion that shortens the text but leaves an old
    // character on the screen.
    std::string screen = c.text;
    screen.resize(static_cast<size_t>(c.max), ' ');
    EXPECT_EQ(f.shown(c.max), screen) << "the field shows its text, every freed cell blank\n"
                                      << f.rig.dump(kY, kY);
  }
}

TEST(LineInput, TypedCharacterKeepsTheCellsColour) {
  FieldRig f(kMenuToolkit, kMenuLineInput);
  f.keys({"Insert", "x", "Enter"});
  f.prepare_field(5);
  // The console colour now differs from the cell's, so writing the character with the console's
  // attribute would show as 0x1F.
  f.rig.machine.console.set_text_attr(0x1F);
  f.input.input_line(5, true, Echo::plain);
  EXPECT_EQ(f.video.char_at(kX0, kY), 'x');
  EXPECT_EQ(f.video.attr_at(kX0, kY), kFieldAttr) << f.rig.dump(kY, kY);
}

TEST(LineInput, MaskedEchoShowsStarsAndSpacesButStoresTheText) {
  FieldRig f(kMenuToolkit, kMenuLineInput);
  // The first three keys give "a b" with the cursor at 3. Left moves it to 2, and Backspace
  // removes the space at 1, leaving "ab" shown as two stars.
  f.keys({"a", "Space", "b", "Left", "Backspace", "Enter"});
  ASSERT_EQ(f.edit(66, true, Echo::masked).ending, Ending::enter);
  EXPECT_EQ(f.input.text(), "ab");
  EXPECT_EQ(f.shown(4), "**  ") << f.rig.dump(kY, kY);

  FieldRig kept(kMenuToolkit, kMenuLineInput);
  kept.input.set_text("a b");
  // No keys are queued, so the cells are seen as the start of the edit drew them.
  kept.edit(66, false, Echo::masked);
  EXPECT_EQ(kept.shown(4), "* * ") << "a kept text starts masked too";
}

TEST(LineInput, ControlCharactersAreStoredAndShownInPlaceAndHighCharactersIgnored) {
  FieldRig f(kMenuToolkit, kMenuLineInput);
  f.input.set_text("a\nb");
  // Of these three codes only 7 is stored. It goes in at index 0, so the text becomes the bell
  // character, 'a', newline, 'b', with one cell for each.
  f.rig.host.key_code(130).key_code(7).key_code(200);
  f.keys({"Enter"});
  ASSERT_EQ(f.edit(10, false).ending, Ending::enter);
  EXPECT_EQ(f.input.text(), "\aa\nb");
  EXPECT_EQ(f.video.char_at(kX0, kY), 7);
  EXPECT_EQ(f.video.char_at(kX0 + 2, kY), '\n') << f.rig.dump(kY, kY + 1);
  EXPECT_EQ(f.video.char_at(kX0 + 3, kY), 'b');
  EXPECT_EQ(f.video.char_at(kX0, kY + 1), ' ') << "the text never wraps onto the next row";
  EXPECT_EQ(f.video.cursor_y(), kY);
  EXPECT_TRUE(f.rig.host.tones().empty()) << "a stored bell character does not ring";
}

TEST(LineInput, InsertKeySwitchesBetweenUnderlineAndBlock) {
  const std::pair<std::vector<std::string>, CursorShape> cases[] = {
      {{}, CursorShape::normal},
      {{"Insert"}, CursorShape::solid},
      {{"Insert", "Insert"}, CursorShape::normal},
  };
  for (const auto& [keys, shape] : cases) {
    FieldRig f(kMenuToolkit, kMenuLineInput);
    f.keys(keys);
    // Without an Enter the edit is cut off while it waits, before leaving the field can change the
    // cursor's shape.
    ASSERT_EQ(f.edit(10, true).ending, Ending::script_ran_out);
    EXPECT_EQ(f.video.visible_shape(), shape) << keys.size() << " Insert keys";
  }
}

TEST(LineInput, MenuStartShowsAKeptTextAndStartsAtTheStartIndex) {
  FieldRig f(kMenuToolkit, kMenuLineInput);
  f.input.set_text("hello");
  f.input.set_start_index(2);
  ASSERT_EQ(f.edit(17, false).ending, Ending::script_ran_out);
  EXPECT_EQ(f.shown(6), "hello ");
  EXPECT_EQ(f.cursor_index(), 2);
  EXPECT_EQ(f.video.visible_shape(), CursorShape::normal);
  f.keys({"X", "Enter"});
  // The kept text and start index serve again, so 'X' goes in after "he". The cursor still stands
  // at index 2 from the first call, and what follows checks the text, not the cells.
  f.input.input_line(17, false, Echo::plain);
  EXPECT_EQ(f.input.text(), "heXllo");
  EXPECT_EQ(f.input.start_index(), 2) << "the caller resets its own start index";
}

TEST(LineInput, MenuStartIndexNeverLeavesTheText) {
  FieldRig f(kMenuToolkit, kMenuLineInput);
  f.input.set_text("ab");
  // An index of 9 is past the end of "ab". It has to be brought back to 2, so that 'c' follows
  // directly on the text with no gap.
  f.input.set_start_index(9);
  f.keys({"c", "Enter"});
  f.edit(17, false);
  EXPECT_EQ(f.input.text(), "abc");

  FieldRig cleared(kMenuToolkit, kMenuLineInput);
  cleared.input.set_text("ab");
  // Clearing empties the text first, so a start index of 1 is already too large and 'z' must land
  // at 0.
  cleared.input.set_start_index(1);
  cleared.keys({"z", "Enter"});
  cleared.edit(17, true);
  EXPECT_EQ(cleared.input.text(), "z");
}

TEST(LineInput, SetupStartLeavesTheScreenToTheCaller) {
  FieldRig f(kSetupToolkit, kSetupLineInput);
  f.input.set_text("C:\\WP");
  f.rig.machine.console.set_cursor_type(CursorShape::none);  // as a previous field left it
  ASSERT_EQ(f.edit(57, false).ending, Ending::script_ran_out);
  EXPECT_EQ(f.shown(6), "      ") << "setup shows the text itself before the call";
  EXPECT_EQ(f.cursor_index(), 0);
  EXPECT_EQ(f.video.visible_shape(), CursorShape::normal) << "insert mode's underline";
  // The kept text was never drawn, yet inserting at index 0 redraws everything from the cursor on,
  // so the whole text appears with the first typed key.
  f.keys({"x", "Enter"});
  f.input.input_line(57, false, Echo::plain);
  EXPECT_EQ(f.input.text(), "xC:\\WP");
  EXPECT_EQ(f.shown(7), "xC:\\WP ");
}

TEST(LineInput, BrowserStartBlanksTheEditLineAndShowsThePath) {
  FieldRig f(kBrowseToolkit, kBrowseLineInput);
  auto& s = f.screen;
  s.mouse_reset();
  s.mouse_show();
  // Fills the row with a visible character and a colour of its own, so that each cell tells
  // whether its character, its attribute or neither was changed.
  for (int x = 1; x <= 80; ++x) {
    s.put_char(x, 24, 'q');
    s.put_attr(x, 24, 0x17);
  }
  f.rig.machine.console.set_text_attr(0x1F);
  f.rig.machine.console.gotoxy(2, 24);
  f.input.set_text("C:\\DOS");
  ASSERT_TRUE(f.rig.run([&] { f.input.input_line(78, false, Echo::plain); }));
  EXPECT_EQ(s.get_char(2, 24), 'C');
  EXPECT_EQ(s.get_attr(2, 24), 0x07);
  // The path takes columns 2 to 7, so column 8 is the first blanked cell. Blanking reaches column
  // 78, while columns 1 and 79 keep their 'q'.
  EXPECT_EQ(s.get_char(8, 24), 0);
  EXPECT_EQ(s.get_char(78, 24), 0);
  EXPECT_EQ(s.get_attr(78, 24), 0x17) << "blanking writes characters only";
  EXPECT_EQ(s.get_char(1, 24), 'q');
  EXPECT_EQ(s.get_char(79, 24), 'q');
  EXPECT_EQ(f.rig.machine.console.text_attr(), 0x07);
  EXPECT_EQ(f.video.cursor_x(), 2);
  EXPECT_EQ(f.video.cursor_y(), 24);
  EXPECT_TRUE(f.rig.machine.mouse.pointer_visible()) << "the pointer comes back";
}

struct EndingCase {
  const char* what;
  const LineInputVariant* variant;
  std::vector<std::string> keys;
  Ending ending;
  CursorShape shape;         // as the cursor shows afterwards
  uint8_t remembered_start;  // the start line that a later cursor_on brings back
};

TEST(LineInput, HowEachProgramLeavesTheField) {
  const EndingCase cases[] = {
      {"menu Enter", &kMenuLineInput, {"Enter"}, Ending::enter, CursorShape::normal, 6},
      {"menu Escape", &kMenuLineInput, {"Escape"}, Ending::transition, CursorShape::none, 6},
      {"menu F9 and F10 are ignored",
       &kMenuLineInput,
       {"F9", "F10", "Enter"},
       Ending::enter,
       CursorShape::normal,
       6},
      {"setup Enter", &kSetupLineInput, {"Insert", "Enter"}, Ending::enter, CursorShape::none, 0},
      {"setup Escape", &kSetupLineInput, {"Escape"}, Ending::transition, CursorShape::none, 0},
      {"setup F9", &kSetupLineInput, {"F9"}, Ending::transition, CursorShape::none, 0},
      {"setup F10", &kSetupLineInput, {"F10"}, Ending::transition, CursorShape::none, 0},
      {"browser Enter",
       &kBrowseLineInput,
       {"Insert", "Enter"},
       Ending::enter,
       CursorShape::normal,
       6},
      {"browser Escape", &kBrowseLineInput, {"Escape"}, Ending::transition, CursorShape::none, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The toolkit is the same for all rows, so differences in the result come from the line input
    // variant.
    FieldRig f(kSetupToolkit, *c.variant);
    f.input.set_text("abc");
    f.keys(c.keys);
    const Outcome out = f.edit(10, false);
    EXPECT_EQ(out.ending, c.ending);
    if (c.ending == Ending::transition) {
      EXPECT_EQ(out.target, kHomeScreen);
    }
    EXPECT_EQ(f.video.visible_shape(), c.shape);
    // The mask drops the bits above the start line, so the check also works for rows where the
    // cursor is hidden. Setup leaves 0 here even when Insert was not pressed.
    EXPECT_EQ(f.video.cursor_start() & 0x1F, c.remembered_start);
    EXPECT_EQ(f.input.text(), "abc") << "leaving keeps the buffer";
  }
}

// Setup's F1 popup: the flag is on for each test, and the test supplies the hook that stands for
// the user's choice by writing into the edit buffer, or leaving it alone.
class SetupPopup : public ::testing::Test {
 protected:
  FieldRig f{kSetupToolkit, kSetupLineInput};
  int calls = 0;

  void SetUp() override {
    f.input.set_text("old text");
    f.input.set_popup_flag(true);
  }
  // The field as setup shows it before the call.
  Outcome edit_shown(int max) {
    f.prepare_field(max);
    f.rig.machine.console.write(f.input.text());
    f.rig.machine.console.gotoxy(kX0, kY);
    Outcome out;
    if (f.rig.run([&] { f.input.input_line(max, false, Echo::plain); }))
      out.ending = Ending::script_ran_out;
    return out;
  }
};

TEST_F(SetupPopup, ChosenPathReplacesTheTextAndTheFieldIsRedrawn) {
  f.input.set_popup_hook([&](InputBuffer& b) {
    ++calls;
    // Clearing the buffer first puts the terminator behind the shorter or longer path that is
    // copied in.
    b.fill('\0');
    const std::string path = "C:\\DOS\\EDIT.COM";
    std::copy(path.begin(), path.end(), b.begin());
  });
  f.keys({"Right", "Right", "F1"});
  ASSERT_EQ(edit_shown(20).ending, Ending::script_ran_out);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.input.text(), "C:\\DOS\\EDIT.COM");
  EXPECT_EQ(f.shown(21), "C:\\DOS\\EDIT.COM      ") << f.rig.dump(kY, kY);
  EXPECT_EQ(f.cursor_index(), 0);
  // One Insert press changes from inserting to overwriting, so 'D' replaces 'C'. Had the mode been
  // overwriting already, the press would give "DC:\DOS\EDIT.COM".
  f.keys({"Insert", "D", "Enter"});
  f.input.input_line(20, false, Echo::plain);
  EXPECT_EQ(f.input.text(), "D:\\DOS\\EDIT.COM") << "insert mode stayed as it was";
}

TEST_F(SetupPopup, NoChoiceKeepsTheOldTextAndPutsTheCursorAtTheStart) {
  f.input.set_popup_hook([&](InputBuffer&) { ++calls; });
  f.keys({"Right", "Right", "Right", "F1"});
  ASSERT_EQ(edit_shown(20).ending, Ending::script_ran_out);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.input.text(), "old text");
  EXPECT_EQ(f.shown(9), "old text ");
  EXPECT_EQ(f.cursor_index(), 0);
}

// The path has 35 characters and the field 20: the length limits typing, not what a hook hands
// over, and the text is drawn past the field's end.
TEST_F(SetupPopup, APathLongerThanTheFieldStaysWhole) {
  const std::string path = "C:\\A_VERY\\LONG\\PROGRAM\\PATH\\RUN.EXE";
  f.input.set_popup_hook([&](InputBuffer& b) {
    b.fill('\0');
    std::copy(path.begin(), path.end(), b.begin());
  });
  f.keys({"F1", "Enter"});
  edit_shown(20);
  EXPECT_EQ(f.input.text(), path);
  EXPECT_EQ(f.shown(static_cast<int>(path.size())), path);
}

TEST_F(SetupPopup, LeftoversBeyondTheHooksTextNeverReappear) {
  f.input.set_popup_hook([&](InputBuffer& b) {
    b.fill('x');  // no terminator at all
    b[2] = '\0';
  });
  // After the hook the text is "xx". Two Rights reach its end and the third adds a space over the
  // terminator; if the cells behind it had not been cleared, the old 'x' characters would become
  // part of the text.
  f.keys({"F1", "Right", "Right", "Right", "Enter"});
  edit_shown(20);
  EXPECT_EQ(f.input.text(), "xx ");

  f.input.set_popup_hook([&](InputBuffer& b) { b.fill('y'); });
  f.keys({"F1", "Enter"});
  edit_shown(20);
  EXPECT_EQ(f.input.text(), std::string(79, 'y')) << "the last cell stays a terminator";
}

TEST_F(SetupPopup, F1DoesNothingWithoutTheFlagOrOutsideSetup) {
  f.input.set_popup_hook([&](InputBuffer&) { ++calls; });
  f.input.set_popup_flag(false);
  // The 'x' after F1 shows where the cursor is: at index 1 it gives "oxld text", while a return to
  // the start would give "xold text".
  f.keys({"Right", "F1", "x", "Enter"});
  edit_shown(20);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.input.text(), "oxld text") << "the cursor did not go back to the start";

  // Flag and hook are both set here, so what keeps F1 from calling the hook is the menu's variant.
  FieldRig menu(kMenuToolkit, kMenuLineInput);
  menu.input.set_popup_flag(true);
  menu.input.set_popup_hook([&](InputBuffer&) { ++calls; });
  menu.keys({"F1", "Enter"});
  menu.edit(20, true);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tq::common
