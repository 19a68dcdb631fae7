/*
 * Starts a program on a pseudo-terminal and follows it from the test's side. Output moves while a
 * wait runs: wait_for tests its condition, then pump reads once from the master into the raw log
 * and the emulator, and so on until the deadline. The end or stop of the process is not read from
 * there, so the conditions of those waits poll reap, which keeps what waitpid reports. Between
 * waits nothing is read, and the screen stays as the last one left it.
 */
#include "pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace tq::testing {
namespace {
// The longest a wait goes without testing its condition again.
constexpr int kRecheckMs = 20;
}  // namespace

PtyTerminal::PtyTerminal(const std::string& program, const std::vector<std::string>& args,
                         const Options& options)
    : screen_(options.columns, options.rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(options.columns);
  ws.ws_row = static_cast<unsigned short>(options.rows);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // The crash tests leave no core files about.
    const rlimit core_limit = options.core_files ? rlimit{RLIM_INFINITY, RLIM_INFINITY} : rlimit{0, 0};
    setrlimit(RLIMIT_CORE, &core_limit);
    setenv("TERM", options.term.c_str(), 1);
    unsetenv("TQ_SCREEN_HELD");
    unsetenv("TQ_MOUSE");
    unsetenv("TQ_SOUND");
    unsetenv("ESCDELAY");
    // A UTF-8 terminal unless a test says otherwise.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    // LC_ALL and LC_CTYPE outrank LANG, so this counts because both are gone; options.env comes
    // after it and can override it.
    setenv("LANG", "C.UTF-8", 1);
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    // _exit leaves the stdio buffers and exit handlers copied from the test alone; 126 tells a
    // failed chdir from 127, a failed exec.
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
}

PtyTerminal::~PtyTerminal() {
  // A stored status means waitpid has already collected the process, and its number may belong to
  // another by now.
  if (!status_) {
    ::kill(pid_, SIGKILL);
    int st = 0;
    waitpid(pid_, &st, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyTerminal::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void PtyTerminal::pump(int timeout_ms) {
  // Without descriptors poll is a plain sleep, which keeps a wait for the exit from spinning once
  // the terminal is closed.
  if (closed_) {
    poll(nullptr, 0, timeout_ms);
    return;
  }
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return;
  char buffer[65536];
  // When the other side has been let go, Linux fails this read with EIO rather than returning 0,
  // so both count as closed below.
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    last_output_at_ = std::chrono::steady_clock::now();
    output_.append(buffer, static_cast<size_t>(n));
    screen_.feed(std::string_view(buffer, static_cast<size_t>(n)));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    closed_ = true;  // the program and all it started have let go of the terminal
  }
}

void PtyTerminal::reap(int flags) {
  if (status_) return;
  int st = 0;
  // WNOHANG lets the caller go on reading: a program blocked on a full terminal buffer could not
  // reach its end otherwise.
  const pid_t r = waitpid(pid_, &st, flags | WNOHANG);
  if (r != pid_) return;
  if (WIFSTOPPED(st)) {
    stopped_ = true;
  } else if (WIFCONTINUED(st)) {
    stopped_ = false;
  } else {
    status_ = st;
  }
}

bool PtyTerminal::wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // With 5000 ms left this waits 20 at most, with 7 left 7; the condition is tested once more
    // afterwards before the wait gives up.
    pump(static_cast<int>(std::min<long>(left.count(), kRecheckMs)));
  }
}

bool PtyTerminal::row_starts_with(int row, std::string_view text) const {
  return screen_.row_text(row).rfind(text, 0) == 0;
}

bool PtyTerminal::wait_for_row(int row, std::string_view text, std::chrono::milliseconds timeout) {
  return wait_for([&] { return row_starts_with(row, text); }, timeout);
}

std::optional<int> PtyTerminal::wait_for_exit(std::chrono::milliseconds timeout) {
  wait_for(
      [&] {
        reap(0);
        return status_.has_value();
      },
      timeout);
  // What the program wrote last is still on its way.
  if (status_) wait_for([&] { return closed_; }, std::chrono::milliseconds(2000));
  // A child that still holds the terminal costs up to two seconds above, but the status is
  // returned all the same.
  return status_;
}

bool PtyTerminal::wait_until_stopped(std::chrono::milliseconds timeout) {
  return wait_for(
      [&] {
        reap(WUNTRACED);
        return stopped_;
      },
      timeout);
}

void PtyTerminal::resize(int columns, int rows) {
  // The emulator changes first, so that what the program redraws on the signal is read at the new
  // size.
  screen_.resize(columns, rows);
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::signal(int sig) const {
  ::kill(pid_, sig);
}

void PtyTerminal::terminal_signal(int sig) const {
  ::ioctl(master_, TIOCSIG, sig);
}

termios PtyTerminal::modes() const {
  termios t{};
  tcgetattr(master_, &t);
  return t;
}

std::string PtyTerminal::dump() const {
  std::string out;
  for (int row = 1; row <= screen_.rows(); ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    out += label + screen_.row_text(row) + "|\n";
  }
  return out;
}

}  // namespace tq::testing
