// The mouse of the menu screen: no pointer is shown; relative motion moves
// the highlight from entry to entry, and the buttons start an entry or leave
// a submenu.
#include "menu/menu_program.h"

namespace tq::menu {

namespace {
// Mickeys that move the highlight one step, and at an edge of the entries.
constexpr int kStepMickeys = 30;
constexpr int kEdgeMickeys = 80;
}  // namespace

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
  const bool at_last_column = x == state_.last_column;
  const bool at_first_column = x == kGridColumns.front();
  const bool at_last_row = y == state_.last_row;
  const bool at_first_row = y == kGridRows.front();
  const int right = at_last_column ? kEdgeMickeys : kStepMickeys;
  const int left = at_first_column ? -kEdgeMickeys : -kStepMickeys;
  const int down = at_last_row ? kEdgeMickeys : kStepMickeys;
  const int up = at_first_row ? -kEdgeMickeys : -kStepMickeys;

  const platform::MouseMotion m = screen_.mouse_motion();
  state_.motion_x += m.dx;
  state_.motion_y += m.dy;

  // The first push that passes its threshold is used up, whether or not it
  // moves: past an edge the highlight wraps only with the slide setting.
  struct Push {
    bool passed;
    bool at_edge;
    void (MenuProgram::*move)();
  };
  const Push pushes[] = {
      {state_.motion_x > right, at_last_column, &MenuProgram::move_right},
      {state_.motion_x < left, at_first_column, &MenuProgram::move_left},
      {state_.motion_y > down, at_last_row, &MenuProgram::move_down},
      {state_.motion_y < up, at_first_row, &MenuProgram::move_up},
  };
  for (const Push& push : pushes) {
    if (!push.passed) continue;
    state_.motion_x = state_.motion_y = 0;
    state_.idle_seconds = 0;
    if (!push.at_edge || state_.slide) (this->*push.move)();
    return;
  }
}

}  // namespace tq::menu
