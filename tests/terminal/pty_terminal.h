// A program run on a pseudo-terminal, its output read into an emulator.
//
// Every wait has a condition and a deadline: output is read as it comes and
// the condition tested after each read (and every few milliseconds, for
// conditions that no output announces, such as a process stopping).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vterm_screen.h"

namespace tq::testing {

inline constexpr std::chrono::milliseconds kPatience{10000};

class PtyTerminal {
 public:
  struct Options {
    std::string term = "xterm-256color";
    int columns = 80;
    int rows = 25;
    std::vector<std::pair<std::string, std::string>> env;  // further variables
    // The program may leave core files (no size limit), for a test that
    // checks it leaves none.
    bool core_files = false;
    // The folder the program starts in; empty: the test's own.
    std::string folder = {};
  };

  // Starts `program` with `args` (argument zero not included).
  PtyTerminal(const std::string& program, const std::vector<std::string>& args,
              const Options& options);
  // Kills the program if it still runs.
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void send(std::string_view bytes);
  // Reads output until `done` holds or `timeout` passes; whether it holds.
  bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout = kPatience);
  // Row `row` of the emulator starts with `text`.
  bool row_starts_with(int row, std::string_view text) const;
  bool wait_for_row(int row, std::string_view text, std::chrono::milliseconds timeout = kPatience);
  // The wait status once the program has ended.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = kPatience);
  bool wait_until_stopped(std::chrono::milliseconds timeout = kPatience);

  // A new window size; the kernel tells the program with SIGWINCH.
  void resize(int columns, int rows);
  void signal(int sig) const;
  // A signal as the terminal makes it from a key (Ctrl-C: SIGINT), to the
  // whole foreground process group: SIGINT, SIGQUIT or SIGTSTP.
  void terminal_signal(int sig) const;

  const VtScreen& screen() const { return screen_; }
  pid_t pid() const { return pid_; }
  // Every byte the program wrote so far.
  const std::string& output() const { return output_; }
  // When the last of it arrived (the start, before any).
  std::chrono::steady_clock::time_point last_output_at() const { return last_output_at_; }
  // The terminal's modes as the program left them.
  termios modes() const;
  // The screen as text, for failure messages.
  std::string dump() const;

 private:
  void pump(int timeout_ms);
  void reap(int flags);

  int master_ = -1;
  pid_t pid_ = -1;
  bool closed_ = false;
  bool stopped_ = false;
  std::optional<int> status_;
  VtScreen screen_;
  std::string output_;
  std::chrono::steady_clock::time_point last_output_at_ = std::chrono::steady_clock::now();
};

}  // namespace tq::testing
