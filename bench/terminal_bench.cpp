// Terminal figures: bytes a frame costs and the CPU an idle program burns.
//
// Runs bench_screen on a pseudo-terminal, counts the bytes that come out of
// it for each step (read back through libvterm to know when a step is on the
// screen) and reads the program's own CPU time before and after 5 s of idle
// waiting.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_pattern.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_caps.h"
#include "pty_terminal.h"
#include "screen_compare.h"

namespace {

using tq::testing::PtyTerminal;
using Clock = std::chrono::steady_clock;

constexpr size_t kFirstFrameTarget = 9 * 1024;
constexpr size_t kBarTarget = 48;
constexpr double kIdleTargetPercent = 0.2;
constexpr auto kIdle = std::chrono::seconds(5);

// The screen the program should show, built in this process by the same drawing code, so the
// emulator's cells can be compared with it without a stored copy.
tq::platform::terminal::ScreenImage first_frame() {
  tq::platform::SharedState state;
  tq::platform::Video video(state.video);
  video.set_text_mode();
  video.set_cursor_lines(0x20, 0);
  tq::bench::draw_first_frame(video);
  return tq::platform::terminal::screen_image(video, std::nullopt);
}

bool bar_shows(const PtyTerminal& t, uint8_t attr) {
  const auto image = first_frame();
  for (int x = tq::bench::kBarColumn; x < tq::bench::kBarColumn + tq::bench::kBarWidth; ++x) {
    auto cell = image.at(x, tq::bench::kBarRow);
    cell.attr = attr;
    const auto want = tq::testing::expected_cell(cell);
    if (!tq::testing::same_look(t.screen().cell(x, tq::bench::kBarRow), want)) return false;
  }
  return true;
}

// Lets stray bytes of the last frame arrive before they are counted.
void settle(PtyTerminal& t) {
  // The condition is never true, so this waits out the full 200 ms.
  t.wait_for([] { return false; }, std::chrono::milliseconds(200));
}

// Returns 0 when `shown` never came true, which callers must treat as a failure and not as a cheap
// step. `shown` has to be false before the key is sent, or the wait could end before the program
// has answered.
size_t bytes_for(PtyTerminal& t, std::string_view key, const std::function<bool()>& shown) {
  const size_t before = t.output().size();
  t.send(key);
  if (!t.wait_for(shown)) return 0;
  settle(t);
  return t.output().size() - before;
}

// The CPU time the program reports, once the report differs from `previous`.
long cpu_report(PtyTerminal& t, const std::string& previous) {
  t.send("r");
  std::string row;
  t.wait_for([&] {
    row = t.screen().row_text(tq::bench::kReportRow);
    // The old report stays on the row until the new one overwrites it, so only a changed text
    // proves an answer. For the first report "" is enough, as the row then holds stripes and does
    // not start with "CPU ".
    return row.rfind("CPU ", 0) == 0 && row != previous;
  });
  // "CPU 1234 " gives 1234: the prefix is skipped and stol stops at the space.
  return std::stol(row.substr(4));
}

const char* verdict(bool ok) {
  return ok ? "ok" : "OVER TARGET";
}

bool measure(const std::string& program, const std::string& term) {
  std::printf("TERM=%s\n", term.c_str());
  PtyTerminal t(program, {}, PtyTerminal::Options{term, 80, 25, {}});
  const auto image = first_frame();
  if (!t.wait_for([&] {
        return tq::testing::screen_differences(t.screen(), image).empty() &&
               t.screen().mouse_mode() != 0;
      })) {
    std::printf("  the first frame never showed:\n%s",
                tq::testing::screen_differences(t.screen(), image).c_str());
    return false;
  }
  settle(t);
  const size_t first = t.output().size();
  // The frame as the program's own renderer draws it, with what terminfo
  // tells of this TERM; the program also drew the blank screen of its start.
  ::setenv("TERM", term.c_str(), 1);
  const auto caps = tq::platform::terminal::read_terminal_caps(STDIN_FILENO, true);
  const size_t renderer_only = tq::platform::terminal::Renderer(caps.renderer).frame(image).size();
  std::printf(
      "  first full frame (stripes of DBh in two colours, 71x18 box): %zu bytes from start-up\n"
      "    (the frame alone on a cleared screen: %zu)  target <= %zu  %s\n",
      first, renderer_only, kFirstFrameTarget, verdict(first <= kFirstFrameTarget));

  const size_t bar_on = bytes_for(t, "a", [&] { return bar_shows(t, tq::bench::kBarAttr); });
  const size_t bar_off = bytes_for(t, "a", [&] { return bar_shows(t, tq::bench::kBoxAttr); });
  const bool bar_ok = bar_on > 0 && bar_off > 0 && bar_on <= kBarTarget && bar_off <= kBarTarget;
  std::printf(
      "  17 cells changing attribute only: %zu bytes, and back: %zu bytes  target <= %zu  %s\n",
      bar_on, bar_off, kBarTarget, verdict(bar_ok));

  t.send("c");
  const long cpu_before = cpu_report(t, "");
  const auto start = Clock::now();
  const size_t output_before = t.output().size();
  t.wait_for([] { return false; }, kIdle);
  const long cpu_after = cpu_report(t, t.screen().row_text(tq::bench::kReportRow));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double percent = 100.0 * (cpu_after - cpu_before) / 1e6 / seconds;
  std::printf(
      "  idle %.1f s, the clock rewritten every second: %.3f ms CPU = %.4f%% of one core,"
      " %zu bytes out\n    target < %.1f%%  %s\n",
      seconds, (cpu_after - cpu_before) / 1000.0, percent, t.output().size() - output_before,
      kIdleTargetPercent, verdict(percent < kIdleTargetPercent));
  t.send("\x1b");
  t.wait_for_exit();
  return first <= kFirstFrameTarget && bar_ok && percent < kIdleTargetPercent;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: terminal_bench BENCH_SCREEN\n");
    return 2;
  }
  bool ok = true;
  // `measure` stands before `&& ok` so that the second terminal type is still measured when the
  // first missed a target.
  for (const char* term : {"xterm-256color", "tmux-256color"}) ok = measure(argv[1], term) && ok;
  return ok ? 0 : 1;
}
