// The password editor: the gate with its three tries, the screen of the
// four passwords, changing one, and writing tqpass.dat.
#include "setup/password_editor.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/password_store.h"
#include "formats/fixed_text.h"
#include "formats/password_match.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

// The box of the gate and of a new password over the background.
constexpr int kAskLeft = 5, kAskTop = 10, kAskRight = 75, kAskBottom = 15;
constexpr int kPromptColumn = 7, kPromptRow = 12;
constexpr int kFieldColumn = 7, kFieldRow = 13;
constexpr int kFieldLength = 66;
constexpr uint8_t kBoxAttr = 0x1F;    // bright white on blue
constexpr uint8_t kFrameAttr = 0x1E;  // yellow on blue
constexpr uint8_t kFieldAttr = 0x4F;  // bright white on red
constexpr int kSingleLine = 1;

// The editor's box, its five rows and the bar over them: column 10 of the
// box is screen column 25, rows 3 to 11 are screen rows 9 to 17.
constexpr int kEditLeft = 15, kEditTop = 6, kEditRight = 65, kEditBottom = 20;
constexpr int kRowColumn = 25;
constexpr int kHintColumn = 25;
struct SlotRow {
  int row;
  std::string_view text;
};
constexpr std::array<SlotRow, formats::kPasswordSlotCount> kSlotRows{{
    {9, "Change exit to DOS password"},
    {11, "Change run program password"},
    {13, "Change enter submenu password"},
    {15, "Change the password for SETUP"},
}};
constexpr int kSaveRow = 17;
constexpr GridLayout kEditorGrid{
    .first_column = 10,
    .first_row = 3,
    .last_column = 10,
    .last_row = 11,
    .row_step = 2,
    .column_step = 0,
    .bar_width = 30,
    .highlight_style = 0,
};

constexpr size_t kSetupSlot = 3;

// What the user is told after the first, second and third wrong answer.
constexpr std::array<std::string_view, 3> kWrongAnswerMessages{
    "Wrong, guess again",
    "One more try...",
    "You failed three times.",
};

PasswordEditorState& editor(SetupProgram& setup) {
  return setup.state().password_editor;
}

// A password file that cannot be used ends setup: setup has no way round
// it, and the installation always puts a fresh one in place.
[[noreturn]] void end_with(SetupProgram& setup, std::string_view text, bool show_cursor) {
  auto& screen = setup.screen();
  if (show_cursor) screen.cursor_on();
  screen.clear_screen(0x07);
  screen.reset_video_mode();
  setup.console().gotoxy(1, 1);
  setup.console().write(text);
  screen.read_key();
  setup.leave_setup();
}

void read_passwords(SetupProgram& setup) {
  const common::PasswordFileRead read =
      common::read_password_file(setup.disk(), editor(setup).slots);
  setup.after_disk_call();
  switch (read) {
    case common::PasswordFileRead::loaded:
      return;
    case common::PasswordFileRead::missing:
      end_with(setup, "Can't find password file TQPASS.DAT, please replace!", true);
    case common::PasswordFileRead::tampered:
      end_with(setup,
               "Password file TQPASS.DAT has been tampered with, please restore original!", false);
  }
}

void write_passwords(SetupProgram& setup) {
  const platform::DosError e = common::write_password_file(setup.disk(), editor(setup).slots);
  setup.after_disk_call();
  // The old file is still whole when the new one could not be written.
  if (e != platform::DosError::none) end_with(setup, "File creation error", true);
}

// The box with its prompt and the red field; the console is left at the
// field's first cell in the field's colour.
void open_password_box(SetupProgram& setup, std::string_view prompt) {
  auto& con = setup.console();
  setup.open_box(kAskLeft, kAskTop, kAskRight, kAskBottom, kBoxAttr);
  setup.screen().draw_frame(kAskLeft, kAskTop, kAskRight, kAskBottom, kFrameAttr, kSingleLine);
  con.set_text_attr(kBoxAttr);
  con.gotoxy(kPromptColumn, kPromptRow);
  con.write(prompt);
  for (int x = kFieldColumn; x < kFieldColumn + kFieldLength; ++x)
    setup.screen().put_attr(x, kFieldRow, kFieldAttr);
  con.set_text_attr(kFieldAttr);
  con.gotoxy(kFieldColumn, kFieldRow);
}

// One answer at the gate, compared where it was typed and wiped at once.
bool gate_answer_right(SetupProgram& setup) {
  open_password_box(setup, "Enter your password:");
  auto& input = setup.input();
  // Escape leaves for the main screen, which empties the buffer.
  input.input_line(kFieldLength, true, common::Echo::masked);
  const bool right =
      formats::password_matches(input.buffer(), editor(setup).slots[kSetupSlot]);
  input.set_text({});
  return right;
}

void pass_gate(SetupProgram& setup) {
  PasswordEditorState& e = editor(setup);
  for (;;) {
    // The file is read afresh for every try.
    formats::wipe_secret(e.slots);
    setup.console().set_text_attr(kBoxAttr);
    read_passwords(setup);
    if (e.slots[kSetupSlot][0] == '\0') return;
    if (gate_answer_right(setup)) {
      e.failures = 0;
      return;
    }
    ++e.failures;
    const size_t said = static_cast<size_t>(std::min<int>(e.failures, 3)) - 1;
    setup.message_box(kWrongAnswerMessages[said]);
    if (e.failures >= 3) {
      setup.screen().cursor_on();
      setup.screen().read_key();
      setup.screen().clear_screen(0x07);
      setup.screen().reset_video_mode();
      setup.leave_setup();
    }
  }
}

void draw_editor_screen(SetupProgram& setup) {
  auto& con = setup.console();
  setup.fill_background();
  setup.open_box(kEditLeft, kEditTop, kEditRight, kEditBottom, kBoxAttr);
  setup.screen().draw_frame(kEditLeft, kEditTop, kEditRight, kEditBottom, kFrameAttr, kSingleLine);
  con.set_text_attr(kFrameAttr);
  con.gotoxy(kHintColumn, kEditBottom);
  con.write("Press ESC to return to Main");
  con.set_text_attr(kBoxAttr);
  setup.screen().cursor_off();
  for (const SlotRow& r : kSlotRows) {
    con.gotoxy(kRowColumn, r.row);
    con.write(r.text);
  }
  con.gotoxy(kRowColumn, kSaveRow);
  con.write("Save all changes");
}

void change_slot(SetupProgram& setup, formats::PasswordSlot& slot) {
  auto& con = setup.console();
  auto& input = setup.input();
  const auto length = std::find(slot.begin(), slot.end(), '\0') - slot.begin();
  input.set_text(std::string_view(slot.data(), static_cast<size_t>(length)));
  setup.fill_background();
  open_password_box(setup, "Enter your new password:");
  // The current password shows masked where the field starts; Enter alone
  // keeps it, an emptied field clears it.
  for (char ch : input.text()) con.put(ch == ' ' ? ' ' : '*');
  con.gotoxy(kFieldColumn, kFieldRow);
  input.input_line(kFieldLength, false, common::Echo::masked);
  // The field keeps every cell after the text at zero, so the slot gets the
  // text and zeros only; the buffer is wiped at once.
  formats::set_field_text(slot, input.text());
  input.set_text({});
  for (formats::PasswordSlot& s : editor(setup).slots) formats::clean_slot(s);
}

}  // namespace

void run_password_editor(SetupProgram& setup) {
  pass_gate(setup);
  for (;;) {
    draw_editor_screen(setup);
    const common::CellPosition chosen = setup.run_grid(kEditorGrid);
    setup.screen().cursor_on();
    if (chosen.row == kSaveRow) {
      write_passwords(setup);
      continue;
    }
    for (size_t s = 0; s < kSlotRows.size(); ++s)
      if (kSlotRows[s].row == chosen.row) change_slot(setup, editor(setup).slots[s]);
  }
}

}  // namespace tq::setup
