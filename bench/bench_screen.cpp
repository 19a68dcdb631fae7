// The program the terminal bench measures: the machine on the terminal host,
// drawing the first frame, then idling in the machine's wait like every
// program's main loop.
//   a        toggles the highlight bar (17 cells change attribute only)
//   c        starts a clock rewritten every second, as the menu's is
//   r        reports the CPU time used so far on the last row
//   Escape   ends
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "bench_pattern.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_host.h"

namespace {

long cpu_microseconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1'000'000L + u.ru_utime.tv_usec +
         u.ru_stime.tv_usec;
}

void put_text(tq::platform::Video& video, int x, int y, const std::string& text) {
  for (char c : text) video.set_cell(x++, y, static_cast<uint8_t>(c), 0x70);
}

}  // namespace

int main() {
  tq::platform::SharedState state;
  tq::platform::terminal::TerminalHost host(state.video);
  tq::platform::Machine machine(host, state);
  host.start();
  machine.console.text_mode_c80();
  machine.console.set_cursor_type(tq::platform::CursorShape::none);
  tq::bench::draw_first_frame(machine.video);
  machine.mouse.reset();
  bool bar = false, clock = false;
  while (true) {
    while (machine.keyboard.key_waiting()) {
      switch (machine.keyboard.read_key()) {
        case 'a':
          bar = !bar;
          tq::bench::set_bar(machine.video, bar ? tq::bench::kBarAttr : tq::bench::kBoxAttr);
          break;
        case 'c':
          clock = true;
          break;
        case 'r':
          put_text(machine.video, 1, tq::bench::kReportRow,
                   "CPU " + std::to_string(cpu_microseconds()) + " ");
          break;
        case 27:
          return 0;
        default:
          break;
      }
    }
    if (clock) {
      const auto t = machine.clock.time_of_day();
      char text[32];
      std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
      put_text(machine.video, 70, 1, text);
    }
    machine.idle_wait();
  }
}
