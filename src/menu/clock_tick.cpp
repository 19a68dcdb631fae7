// Once a pass of the main loop: the idle count, the blinking exit hint, the
// screen blanker and the clock with the date, all on the machine's clock.
#include "menu/menu_program.h"

namespace tq::menu {

namespace {

constexpr int kExitHintX = 55;
constexpr int kExitHintY = 20;

// 13-23 become 1-11, 0 becomes 12.
int twelve_hour(int hour) {
  const int h = hour % 12;
  return h == 0 ? 12 : h;
}

}  // namespace

void MenuProgram::show_exit_hint(bool blinking) {
  auto& con = machine_->console;
  const uint8_t normal = state_.colors.main.menu_color;
  // The blink bit is added, as the menu colour plus 80h.
  con.set_text_attr(blinking ? static_cast<uint8_t>(normal + 0x80) : normal);
  con.gotoxy(kExitHintX, kExitHintY);
  con.write("F10=Exit to DOS");
  con.set_text_attr(normal);
}

void MenuProgram::clock_tick() {
  auto& con = machine_->console;
  auto& clock = machine_->clock;
  const platform::TimeOfDay t = clock.time_of_day();
  if (t.second != state_.last_clock_second) {
    state_.last_clock_second = t.second;
    ++state_.idle_seconds;
    if (state_.exit_hint_countdown > 0) {
      show_exit_hint(true);
      if (--state_.exit_hint_countdown == 1) {
        show_exit_hint(false);
        state_.exit_hint_countdown = 0;
      }
    }
  }
  // A negative delay never blanks, however long the menu stands idle.
  const int blank_after = state_.config.blank_delay * 60;
  if (blank_after > 0 && state_.idle_seconds == blank_after) {
    state_.idle_seconds = 0;
    blank_screen();
  }
  con.gotoxy(33, 20);
  con.printf(" %2d:%02d:%02d ", twelve_hour(t.hour), t.minute, t.second);
  const platform::Date d = clock.date();
  con.gotoxy(33, 19);
  // The trailing spaces wipe out the end of a longer date written before.
  con.printf(" %d/%d/%d    ", d.month, d.day, d.year);
  con.gotoxy(42, 19);
}

}  // namespace tq::menu
