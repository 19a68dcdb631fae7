// The main loop of the menu screen: the mouse, the keys by their table, the
// four moves of the highlight, the blank screen and the exit to DOS.
#include "menu/menu_program.h"
#include "platform/keys.h"

namespace tq::menu {

namespace key = platform::key;

const std::array<MenuProgram::KeyAction, 14> MenuProgram::kKeyTable{{
    {key::kEnter, true, &MenuProgram::on_enter},
    {key::kEscape, true, &MenuProgram::on_escape},
    {key::kSpace, true, &MenuProgram::on_command_options_key},
    {key::kF1, false, &MenuProgram::on_setup_key},
    {key::kF2, false, &MenuProgram::on_documentation_key},
    {key::kF3, true, &MenuProgram::on_special_key},
    {key::kF4, true, &MenuProgram::on_blank_key},
    {key::kF5, true, &MenuProgram::on_command_options_key},
    {key::kF10, true, &MenuProgram::on_exit_key},
    {key::kUp, true, &MenuProgram::move_up},
    {key::kLeft, true, &MenuProgram::move_left},
    {key::kRight, true, &MenuProgram::move_right},
    {key::kDown, true, &MenuProgram::move_down},
    {key::kCtrlF5, true, &MenuProgram::on_add_twenty_seconds},
}};

void MenuProgram::main_loop() {
  state_.highlight = kFirstPosition;
  highlight_on(state_.highlight);
  for (;;) {
    if (screen_.mouse_present()) poll_mouse();
    if (screen_.key_waiting()) act_on_key(screen_.read_key());
    clock_tick();
    // Nothing more to do until a key, the mouse or the next clock second.
    machine_->idle_wait();
  }
}

void MenuProgram::poll_mouse() {
  mouse_step();
  int b = mouse_buttons();
  if (b == common::kRightButton && state_.in_submenu) {
    state_.in_submenu = false;
    go_to_menu_screen();
  }
  if (state_.double_click && b == common::kLeftButton) {
    // A second press within the window starts the entry; the window always
    // runs to its end, and motion during it still moves the highlight.
    b = common::kNoButton;
    wait_for_left_release();
    for (int round = 0; round < 350; ++round) {
      if (mouse_buttons() == common::kLeftButton) b = common::kLeftButton;
      mouse_step();
      screen_.delay(1);
    }
  }
  if (b == common::kLeftButton) {
    state_.motion = {};
    state_.idle_seconds = 0;
    launch();
    // A start that was refused: the press that asked for it is used up.
    wait_for_left_release();
  }
}

void MenuProgram::act_on_key(int k) {
  for (const KeyAction& action : kKeyTable) {
    if (action.code != k) continue;
    if (action.resets_idle) state_.idle_seconds = 0;
    (this->*action.act)();
    return;
  }
  // Every key without a command of its own, Ctrl-C (character 3) included,
  // begins a speed search.
  state_.idle_seconds = 0;
  speed_search(k);
  state_.motion = {};
}

void MenuProgram::on_enter() {
  launch();
}

void MenuProgram::on_escape() {
  if (state_.in_submenu) {
    state_.in_submenu = false;
    go_to_menu_screen();
  }
  state_.exit_hint_countdown = 5;
  show_exit_hint(true);
}

void MenuProgram::on_command_options_key() {
  ask_command_options();
  launch();
}

void MenuProgram::on_setup_key() {
  ask_password(4);
  run_setup();
}

void MenuProgram::on_documentation_key() {
  show_documentation();
}

void MenuProgram::on_special_key() {
  const GridPosition before = state_.highlight;
  state_.highlight = kSpecialPosition;
  launch();
  // Refused: the highlight is still drawn where it was.
  state_.highlight = before;
}

void MenuProgram::on_blank_key() {
  blank_screen();
}

void MenuProgram::on_exit_key() {
  exit_to_dos();
}

void MenuProgram::on_add_twenty_seconds() {
  auto& clock = machine_->clock;
  platform::TimeOfDay t = clock.time_of_day();
  if (t.second >= 40) {
    t.second = t.second + 20 - 60;
    t.minute += 1;
  } else {
    t.second += 20;
  }
  // At minute 59 the new minute is 60, which DOS refuses: the clock keeps
  // its time.
  clock.set_time(t);
}

bool MenuProgram::holds(GridPosition p) const {
  return screen_.get_char(p.x, p.y) != 0;
}

void MenuProgram::move_to(GridPosition p) {
  highlight_off(state_.highlight);
  state_.highlight = p;
  highlight_on(state_.highlight);
}

void MenuProgram::move_up() {
  const auto [x, y] = state_.highlight;
  if (y >= 7) {
    if (holds({x, y - 2})) move_to({x, y - 2});
    return;
  }
  // From the top row to the lowest entry of the column.
  for (auto it = kGridRows.rbegin(); it != kGridRows.rend(); ++it) {
    if (holds({x, *it})) {
      move_to({x, *it});
      return;
    }
  }
}

void MenuProgram::move_down() {
  const auto [x, y] = state_.highlight;
  if (y < kGridRows.back()) {
    move_to(holds({x, y + 2}) ? GridPosition{x, y + 2} : GridPosition{x, kGridRows.front()});
    return;
  }
  if (holds({x, kGridRows.front()})) move_to({x, kGridRows.front()});
}

void MenuProgram::move_left() {
  const auto [x, y] = state_.highlight;
  if (x > kGridColumns.front()) {
    if (holds({x - kGridColumnStep, y})) move_to({x - kGridColumnStep, y});
    return;
  }
  // From the first column to the last entry of the row.
  for (auto it = kGridColumns.rbegin(); it != kGridColumns.rend(); ++it) {
    if (holds({*it, y})) {
      move_to({*it, y});
      return;
    }
  }
}

void MenuProgram::move_right() {
  const auto [x, y] = state_.highlight;
  if (x < kGridColumns.back()) {
    move_to(holds({x + kGridColumnStep, y}) ? GridPosition{x + kGridColumnStep, y}
                                            : GridPosition{kGridColumns.front(), y});
    return;
  }
  if (holds({kGridColumns.front(), y})) move_to({kGridColumns.front(), y});
}

void MenuProgram::blank_screen() {
  machine_->console.clear_window();
  screen_.clear_screen(0x00);
  // The menu screen drops the key that woke the screen.
  while (!screen_.key_waiting() &&
         !(screen_.mouse_present() && mouse_buttons() != common::kNoButton))
    machine_->idle_wait();
  go_to_menu_screen();
}

void MenuProgram::exit_to_dos() {
  ask_password(1);
  auto& con = machine_->console;
  screen_.clear_screen(0x07);
  con.set_text_attr(0x07);
  con.set_cursor_type(platform::CursorShape::normal);
  con.clear_window();
  screen_.cursor_on();
  write_exit_batch();
  con.clear_window();
  screen_.clear_screen(0x07);
  end_program();
}

}  // namespace tq::menu
