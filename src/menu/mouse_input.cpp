// The mouse of the menu screen: no pointer is shown; relative motion moves
// the highlight from entry to entry, and the buttons start an entry or leave
// a submenu.
#include "common/mouse_steps.h"
#include "menu/menu_program.h"

namespace tq::menu {

int MenuProgram::mouse_buttons() {
  const int b = screen_.mouse_buttons();
  if (b != common::kNoButton) state_.idle_seconds = 0;
  return b;
}

void MenuProgram::wait_for_left_release() {
  // Keys typed meanwhile stay for the main loop; they must not end the wait.
  while (mouse_buttons() == common::kLeftButton) machine_->mouse_wait_ms(10);
}

void MenuProgram::mouse_step() {
  const auto [x, y] = state_.highlight;
  for (auto it = kGridColumns.rbegin(); it != kGridColumns.rend(); ++it) {
    if (holds({*it, y})) {
      state_.last_column = *it;
      break;
    }
  }
  for (auto it = kGridRows.rbegin(); it != kGridRows.rend(); ++it) {
    if (holds({x, *it})) {
      state_.last_row = *it;
      break;
    }
  }
  const common::EdgeFlags at{
      .last_column = x == state_.last_column,
      .first_column = x == kGridColumns.front(),
      .last_row = y == state_.last_row,
      .first_row = y == kGridRows.front(),
  };
  // The push is used up whether or not it moves: past an edge the
  // highlight wraps only with the slide setting.
  struct Move {
    common::MouseStep step;
    bool at_edge;
    void (MenuProgram::*move)();
  };
  const Move moves[] = {
      {common::MouseStep::right, at.last_column, &MenuProgram::move_right},
      {common::MouseStep::left, at.first_column, &MenuProgram::move_left},
      {common::MouseStep::down, at.last_row, &MenuProgram::move_down},
      {common::MouseStep::up, at.first_row, &MenuProgram::move_up},
  };
  const common::MouseStep step = common::take_mouse_step(state_.motion, screen_.mouse_motion(), at);
  for (const Move& m : moves) {
    if (m.step != step) continue;
    state_.idle_seconds = 0;
    if (!m.at_edge || state_.slide) (this->*m.move)();
    return;
  }
}

}  // namespace tq::menu
