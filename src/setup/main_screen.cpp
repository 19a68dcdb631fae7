// The main screen: from here every function of setup is chosen, and every
// screen comes back here, drawn afresh.
#include <array>
#include <string_view>

#include "setup/setup_program.h"

namespace tq::setup {

namespace {

constexpr int kBoxLeft = 17, kBoxTop = 5, kBoxRight = 63, kBoxBottom = 21;
constexpr int kDoubleLine = 2;
constexpr int kChoiceColumn = 30;

struct Choice {
  int row;
  // Leading and trailing blanks centre the words under the 22-cell bar.
  std::string_view text;
  void (*screen)(SetupProgram&);
};

const std::array<Choice, 7> kChoices{{
    {7, "Install to hard drive ", &run_installation},
    {9, " Add programs to Menu", &run_adding},
    {11, "    Remove programs", &run_removing},
    {13, "   Setup menu colors", &run_color_editor},
    {15, "    Edit passwords  ", &run_password_editor},
    {17, "   Edit a menu item  ", &run_editing},
    {19, "    Configure menu   ", &run_config_editor},
}};

// The bar over the seven choices, counted in the box's interior (18,6):
// column 13 is screen column 30, rows 2 to 14 are screen rows 7 to 19.
constexpr GridLayout kMainGrid{
    .first_column = 13,
    .first_row = 2,
    .last_column = 13,
    .last_row = 14,
    .row_step = 2,
    .column_step = 22,
    .bar_width = 22,
    .highlight_style = 0,
};

}  // namespace

void SetupProgram::reset_working_state() {
  state_.critical_error = false;
  state_.highlight_style = 0;
  state_.grid.return_position.reset();
  input_.set_popup_flag(false);
  input_.set_text("");
  state_.install.reset();
  state_.menu_edits.reset();
  state_.color_editor.reset();
  state_.password_editor.reset();
  state_.config_editor.reset();
}

void SetupProgram::fill_background() {
  const SetupPalette& p = state_.palette;
  screen_.texture_fill(4, p.texture_attr_a, p.texture_attr_b, p.texture_char_a, p.texture_char_b);
}

void SetupProgram::open_box(int left, int top, int right, int bottom, uint8_t attr) {
  screen_.open_box(left, top, right, bottom, attr);
  state_.palette.box_attr = attr;
}

void SetupProgram::draw_main_screen() {
  state_.palette = SetupPalette{};
  const SetupPalette& p = state_.palette;
  screen_.cursor_off();
  fill_background();
  open_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, p.box_attr);
  screen_.draw_frame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, p.frame_attr, kDoubleLine);
  auto& con = console();
  con.set_text_attr(p.title_attr);
  con.gotoxy(31, 5);
  con.write("TQ MENU SETUP V 2.50");
  con.gotoxy(32, 21);
  con.write("Press F10 to quit");
  con.set_text_attr(p.box_attr);
  for (const Choice& c : kChoices) {
    con.gotoxy(kChoiceColumn, c.row);
    con.write(c.text);
  }
}

void SetupProgram::show_main_screen() {
  reset_working_state();
  // The grid's double-click setting is whatever tqm.cfg says now.
  read_configuration(*this);
  // Setup's screens read and write whole files, each closed before the call
  // returns (also when the DOS error question fails it), so no screen that
  // is left can leave a file open.
  draw_main_screen();
  // Coming back from a screen puts the bar on the choice that led there;
  // Escape here has used that up and starts on the first choice.
  if (state_.remembered_choice) {
    state_.grid.return_position = state_.remembered_choice;
    state_.remembered_choice.reset();
  }
  const common::CellPosition chosen = run_grid(kMainGrid);
  state_.remembered_choice = chosen;
  fill_background();
  for (const Choice& c : kChoices)
    if (c.row == chosen.row) c.screen(*this);
  go_to_main_screen();
}

}  // namespace tq::setup
