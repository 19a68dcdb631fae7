// The speed search: a key without a command of its own opens a small box with
// that key's character typed, and Enter moves the highlight to the first
// entry whose title begins with the text.
#include <string>

#include "menu/matching.h"
#include "menu/menu_program.h"

namespace tq::menu {

namespace {

constexpr int kSearchSaveSlot = 3;
constexpr int kSearchLength = 17;
constexpr int kFieldX = 31, kFieldY = 3;

}  // namespace

void MenuProgram::speed_search(int key) {
  auto& con = machine_->console;
  con.window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  screen_.save_area(29, 1, 50, 5, kSearchSaveSlot);
  screen_.blank_area(29, 1, 49, 4, 0x07);
  screen_.draw_frame(29, 1, 49, 4, 0x0E, 1);
  con.set_text_attr(0x07);
  con.gotoxy(33, 2);
  con.write("Speed Search");
  open_input_field(kFieldX, kFieldY, kSearchLength);

  // The key's low byte is the first character: an extended key gives its
  // scan code (Home, 47h, gives "G"). Escape in the field redraws the menu.
  input_.set_text(std::string(1, static_cast<char>(key & 0xFF)));
  input_.set_start_index(1);
  input_.input_line(kSearchLength, false, common::Echo::plain);
  input_.set_start_index(0);

  const std::string search(input_.text());
  screen_.restore_area(29, 1, 50, 5, kSearchSaveSlot);
  if (const auto found = find_title(state_.table, search)) {
    // A menu direction that shows no entries puts the highlight on the
    // special slot's place.
    move_to(slot_position(*found, state_.config.menu_direction).value_or(kSpecialPosition));
  }
  con.set_cursor_type(platform::CursorShape::normal);
  screen_.cursor_off();
  con.set_text_attr(state_.active_colors().menu_color);
}

}  // namespace tq::menu
