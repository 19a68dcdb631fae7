// The real menu's figures: `tqm --demo` on a pseudo-terminal.
//
// Bytes for the first menu frame, for one arrow move of the highlight and
// per clock second; the menu program's CPU time over 10 s of idling; the
// time from starting tqm to the first full frame.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "pty_terminal.h"

namespace {

using tq::testing::PtyTerminal;
using Clock = std::chrono::steady_clock;

constexpr size_t kMoveTarget = 2 * 48;  // twice one title's highlight
constexpr double kIdleTargetPercent = 0.5;
constexpr auto kIdle = std::chrono::seconds(10);
// The terminal's palette index of the backgrounds: DOS blue (the menu box)
// and DOS red (the highlight) in the terminal's colour order.
constexpr int kBoxBackground = 4;
constexpr int kHighlightBackground = 1;

// The pid of a process called `name` whose parent chain reaches `ancestor`.
std::optional<pid_t> descendant_named(pid_t ancestor, const std::string& name) {
  DIR* dir = opendir("/proc");
  if (!dir) return std::nullopt;
  std::optional<pid_t> found;
  while (dirent* e = readdir(dir)) {
    const pid_t pid = std::atoi(e->d_name);
    if (pid <= 0) continue;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string c;
    std::getline(comm, c);
    if (c != name) continue;
    for (pid_t p = pid; p > 1;) {
      std::ifstream stat("/proc/" + std::to_string(p) + "/stat");
      std::string line;
      std::getline(stat, line);
      const auto close = line.rfind(')');
      if (close == std::string::npos) break;
      std::istringstream rest(line.substr(close + 2));
      char state;
      pid_t parent = 0;
      rest >> state >> parent;
      if (parent == ancestor) {
        found = pid;
        break;
      }
      p = parent;
    }
    if (found) break;
  }
  closedir(dir);
  return found;
}

// Nanoseconds the process has run on a CPU.
long long cpu_ns(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  f >> ns;
  return ns;
}

void settle(PtyTerminal& t) {
  t.wait_for([] { return false; }, std::chrono::milliseconds(200));
}

// F1 from the menu: SETUP.EXE's main screen idling in its selection grid,
// then F10 back to the menu.
bool measure_setup_idle(PtyTerminal& t) {
  t.send("\x1bOP");  // F1
  const bool shown = t.wait_for([&] {
    return t.screen().row_text(5).find("TQ MENU SETUP V 2.50") != std::string::npos;
  });
  const auto setup = descendant_named(t.pid(), "SETUP.EXE");
  if (!shown || !setup) {
    std::printf("  idle CPU of SETUP.EXE: setup did not start\n");
    return false;
  }
  settle(t);
  const long long cpu_before = cpu_ns(*setup);
  const auto idle_start = Clock::now();
  t.wait_for([] { return false; }, kIdle);
  const double seconds = std::chrono::duration<double>(Clock::now() - idle_start).count();
  const long long cpu_after = cpu_ns(*setup);
  bool ok = false;
  if (cpu_before >= 0 && cpu_after >= 0) {
    const double percent = 100.0 * (cpu_after - cpu_before) / 1e9 / seconds;
    ok = percent < kIdleTargetPercent;
    std::printf("  idle CPU of SETUP.EXE:  %.3f ms = %.4f%% of one core  target < %.1f%%  %s\n",
                (cpu_after - cpu_before) / 1e6, percent, kIdleTargetPercent,
                ok ? "ok" : "OVER TARGET");
  }
  t.send("\x1b[21~");  // F10: setup ends, the menu comes back
  t.wait_for([&] {
    return t.screen().row_text(17).find("TQ MENU Version 2.50") != std::string::npos;
  });
  return ok;
}

bool measure(const std::string& tqm, const std::string& term) {
  std::printf("TERM=%s\n", term.c_str());
  char dir_template[] = "/tmp/tqm-bench-XXXXXX";
  if (!mkdtemp(dir_template)) return false;
  const std::string dir = dir_template;
  const auto start = Clock::now();
  PtyTerminal t(tqm, {"--demo", dir}, PtyTerminal::Options{term, 80, 25, {{"TQ_SOUND", "off"}}});
  const bool drawn = t.wait_for([&] {
    return t.screen().row_text(17).find("TQ MENU Version 2.50") != std::string::npos &&
           t.screen().row_text(20).find(':') != std::string::npos &&
           t.screen().cell(6, 5).bg == kHighlightBackground;
  });
  const double to_frame_ms =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!drawn) {
    std::printf("  the menu never showed:\n%s", t.dump().c_str());
    return false;
  }
  const size_t first = t.output().size();
  settle(t);
  std::printf(
      "  first menu frame: %zu bytes (all output from start-up, terminal set-up included)\n",
      first);
  std::printf("  time from starting tqm to the first full frame: %.1f ms\n", to_frame_ms);

  const size_t before_move = t.output().size();
  t.send("\x1b[B");
  const bool moved = t.wait_for([&] {
    return t.screen().cell(6, 7).bg == kHighlightBackground &&
           t.screen().cell(6, 5).bg == kBoxBackground;
  });
  const size_t move = t.output().size() - before_move;
  std::printf("  one arrow move of the highlight: %zu bytes  target <= %zu  %s\n", move,
              kMoveTarget, moved && move <= kMoveTarget ? "ok" : "OVER TARGET");

  const auto menu = descendant_named(t.pid(), "TQMENU.EXE");
  settle(t);
  const size_t idle_bytes_before = t.output().size();
  const long long cpu_before = menu ? cpu_ns(*menu) : -1;
  const auto idle_start = Clock::now();
  t.wait_for([] { return false; }, kIdle);
  const double seconds = std::chrono::duration<double>(Clock::now() - idle_start).count();
  const long long cpu_after = menu ? cpu_ns(*menu) : -1;
  const double per_second = (t.output().size() - idle_bytes_before) / seconds;
  std::printf("  clock: %.1f bytes a second over %.1f s of idling\n", per_second, seconds);
  bool idle_ok = false;
  if (menu && cpu_before >= 0 && cpu_after >= 0) {
    const double percent = 100.0 * (cpu_after - cpu_before) / 1e9 / seconds;
    idle_ok = percent < kIdleTargetPercent;
    std::printf("  idle CPU of TQMENU.EXE: %.3f ms = %.4f%% of one core  target < %.1f%%  %s\n",
                (cpu_after - cpu_before) / 1e6, percent, kIdleTargetPercent,
                idle_ok ? "ok" : "OVER TARGET");
  } else {
    std::printf("  idle CPU of TQMENU.EXE: the process was not found\n");
  }
  const bool setup_ok = measure_setup_idle(t);
  t.send("\x1b[21~");  // F10: leave for the prompt
  t.wait_for_exit();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return drawn && moved && move <= kMoveTarget && idle_ok && setup_ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: menu_bench TQM\n");
    return 2;
  }
  bool ok = true;
  for (const char* term : {"xterm-256color", "tmux-256color"}) ok = measure(argv[1], term) && ok;
  return ok ? 0 : 1;
}
