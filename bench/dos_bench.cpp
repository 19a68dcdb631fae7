// DOS engine figures: emulated instructions a second on a tight loop, the
// start of a small .COM until its first output, and the CPU a DOS program
// costs while it waits for a key (blocking in INT 16h, and polling).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos/engine.h"
#include "platform/sim/sim_disk_rig.h"
#include "process_cpu.h"
#include "pty_terminal.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using tq::testing::PtyTerminal;

constexpr double kSpeedTarget = 50e6;
constexpr double kStartTargetMs = 10;
constexpr double kIdleTargetPercent = 1.0;
constexpr int kStarts = 20;
constexpr auto kIdle = std::chrono::seconds(5);
// LOOP.COM: 1000 rounds of 65536 x (ADD, DEC, JNZ) and the outer loop's
// XOR, DEC, JNZ; then its exit.
constexpr double kLoopInstructions = 1000.0 * (65536.0 * 3 + 3) + 3;
// MEMLOOP.COM: 200 rounds of 32767 x (CALL, MOV, ADD, RET, LOOP) and the
// outer loop's four; its first MOV and its exit.
constexpr double kMemLoopInstructions = 200.0 * (32767.0 * 5 + 4) + 3;

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const char* verdict(bool ok) {
  return ok ? "ok" : "NOT MET";
}

// Emulated instructions a second running `program` (`instructions` of
// them), the best of three runs; 0 when it does not load.
double instructions_a_second(const std::string& programs, const char* program, double instructions) {
  tq::platform::sim::SimDiskRig rig;
  const std::string image = bytes_of(programs + "/" + program);
  double best = 0;
  for (int round = 0; round < 3; ++round) {
    tq::platform::dos::DosEngine engine(rig.machine);
    if (engine.load(std::string("C:\\") + program, image, {})) return 0;
    const auto start = Clock::now();
    engine.run();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    best = std::max(best, instructions / seconds);
  }
  return best;
}

bool speed(const std::string& programs) {
  const double best = instructions_a_second(programs, "LOOP.COM", kLoopInstructions);
  std::printf("emulated instructions on a tight loop: %.0f million a second (target > %.0f)  %s\n",
              best / 1e6, kSpeedTarget / 1e6, verdict(best > kSpeedTarget));
  // Beside it, without a target of its own: calls and memory, where the
  // processor pays for every access.
  const double memory = instructions_a_second(programs, "MEMLOOP.COM", kMemLoopInstructions);
  std::printf("emulated instructions on a loop of calls, loads and stores: %.0f million a second\n",
              memory / 1e6);
  return best > kSpeedTarget;
}

// Milliseconds from the start of `tqdos HELLO.COM` until its first byte of
// output, or -1.
double start_ms(const std::string& tqdos, const std::string& folder) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("TQ_", 0) != 0) env.emplace_back(*e);
  env.push_back("TQ_DRIVES=C=" + folder);
  std::vector<std::string> args{tqdos, "C:\\HELLO.COM"};
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char byte;
  const bool got = spawned == 0 && ::read(out[0], &byte, 1) == 1;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  char rest[256];
  while (::read(out[0], rest, sizeof rest) > 0) {
  }
  ::close(out[0]);
  if (spawned == 0) ::waitpid(pid, nullptr, 0);
  return got ? ms : -1;
}

bool start(const std::string& tqdos, const std::string& programs) {
  std::vector<double> times;
  for (int i = 0; i < kStarts; ++i) {
    const double ms = start_ms(tqdos, programs);
    if (ms < 0) {
      std::printf("start: tqdos HELLO.COM wrote nothing\n");
      return false;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("start of a small .COM until its first output: %.1f ms (median of %d; target < %.0f ms)  %s\n",
              median, kStarts, kStartTargetMs, verdict(median < kStartTargetMs));
  return median < kStartTargetMs;
}

// The CPU of tqdos running `program` on a terminal while it waits for a key.
bool idle(const std::string& tqdos, const std::string& programs, const char* program,
          const char* how) {
  PtyTerminal t(tqdos, {std::string("C:\\") + program},
                PtyTerminal::Options{"xterm-256color", 80, 25, {{"TQ_DRIVES", "C=" + programs}}});
  t.wait_for([] { return false; }, std::chrono::milliseconds(500));
  const long long before = tq::bench::cpu_ns(t.pid());
  const auto from = Clock::now();
  t.wait_for([] { return false; }, kIdle);
  const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
  const long long after = tq::bench::cpu_ns(t.pid());
  if (before < 0 || after < 0) {
    std::printf("idle: %s ended early\n%s", program, t.dump().c_str());
    return false;
  }
  const double percent = 100.0 * static_cast<double>(after - before) / 1e9 / seconds;
  std::printf("idle %.1f s, a DOS program %s: %.3f ms CPU = %.3f%% of one core (target < %.0f%%)  %s\n",
              seconds, how, static_cast<double>(after - before) / 1e6, percent, kIdleTargetPercent,
              verdict(percent < kIdleTargetPercent));
  t.send("\x1b");
  return percent < kIdleTargetPercent;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dos_bench TQDOS PROGRAMS-FOLDER\n");
    return 2;
  }
  // The drive map takes absolute folders only.
  char real[PATH_MAX];
  if (!::realpath(argv[2], real)) return 2;
  const std::string tqdos = argv[1], programs = real;
  bool ok = speed(programs);
  ok = start(tqdos, programs) && ok;
  ok = idle(tqdos, programs, "KEYS.COM", "waiting in INT 16h") && ok;
  ok = idle(tqdos, programs, "POLL.COM", "polling INT 16h 01h") && ok;
  return ok ? 0 : 1;
}
