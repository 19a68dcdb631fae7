#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace tq::platform::terminal {
namespace {

// What the handlers need, set up before they can run. A handler reads only
// these plain values; `armed` is written last, after the rest is in place.
struct HandlerState {
  int wake_read = -1;
  int wake_write = -1;
  int tty_fd = -1;
  termios normal{};
  std::array<char, 256> reset{};
  size_t reset_length = 0;
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t child_running = 0;
};
HandlerState handler_state;

constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kCrashSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::array kWakingSignals{SIGWINCH, SIGCONT, SIGTSTP};
constexpr size_t kSignalCount =
    kEndingSignals.size() + kCrashSignals.size() + kWakingSignals.size();

struct Previous {
  int signal;
  struct sigaction action;
};
std::array<Previous, kSignalCount> previous_actions;

void wake(char why) {
  const int saved = errno;
  [[maybe_unused]] ssize_t n = ::write(handler_state.wake_write, &why, 1);
  errno = saved;
}

void give_terminal_back() {
  if (!handler_state.armed) return;
  handler_state.armed = 0;
  const int saved = errno;
  size_t done = 0;
  while (done < handler_state.reset_length) {
    const ssize_t n = ::write(handler_state.tty_fd, handler_state.reset.data() + done,
                              handler_state.reset_length - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::tcsetattr(handler_state.tty_fd, TCSANOW, &handler_state.normal);
  errno = saved;
}

void on_ending_signal(int sig) {
  if (handler_state.child_running && (sig == SIGINT || sig == SIGQUIT)) return;
  give_terminal_back();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);  // delivered with its normal effect once this handler returns
}

void on_crash(int sig) {
  give_terminal_back();
  // SA_RESETHAND has put the default back: the fault repeats or the raise
  // lands, and the process dies as it would have.
  ::raise(sig);
}

void on_waking_signal(int sig) {
  if (sig == SIGWINCH) return wake('W');
  if (sig == SIGCONT) return wake('C');
  // SIGTSTP: give the terminal back, stop; on SIGCONT the loop takes it again.
  const bool had_terminal = handler_state.armed;
  give_terminal_back();
  ::raise(SIGSTOP);
  if (had_terminal) wake('C');
}

void install(size_t slot, int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  previous_actions[slot].signal = sig;
  ::sigaction(sig, &sa, &previous_actions[slot].action);
}

}  // namespace

SignalHandlers::SignalHandlers() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
  handler_state.wake_read = fds[0];
  handler_state.wake_write = fds[1];
  handler_state.armed = 0;
  handler_state.child_running = 0;
  size_t slot = 0;
  for (int sig : kEndingSignals) install(slot++, sig, on_ending_signal, SA_RESTART);
  for (int sig : kCrashSignals) install(slot++, sig, on_crash, SA_RESETHAND | SA_NODEFER);
  for (int sig : kWakingSignals) install(slot++, sig, on_waking_signal, SA_RESTART);
}

SignalHandlers::~SignalHandlers() {
  handler_state.armed = 0;
  for (const auto& p : previous_actions) ::sigaction(p.signal, &p.action, nullptr);
  ::close(handler_state.wake_read);
  ::close(handler_state.wake_write);
  handler_state.wake_read = handler_state.wake_write = -1;
}

int SignalHandlers::wake_fd() const {
  return handler_state.wake_read;
}

SignalEvents SignalHandlers::take_events() {
  SignalEvents events;
  std::array<char, 64> buffer;
  ssize_t n;
  while ((n = ::read(handler_state.wake_read, buffer.data(), buffer.size())) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == 'W') events.resized = true;
      if (buffer[i] == 'C') events.continued = true;
    }
  }
  return events;
}

void SignalHandlers::arm(int tty_fd, const termios& normal, std::string_view reset) {
  handler_state.armed = 0;
  handler_state.tty_fd = tty_fd;
  handler_state.normal = normal;
  handler_state.reset_length = std::min(reset.size(), handler_state.reset.size());
  std::memcpy(handler_state.reset.data(), reset.data(), handler_state.reset_length);
  handler_state.child_running = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  handler_state.armed = 1;
}

void SignalHandlers::disarm(bool child_running) {
  handler_state.armed = 0;
  handler_state.child_running = child_running ? 1 : 0;
}

SignalHandlers::Hold::Hold() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : kWakingSignals) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalHandlers::Hold::~Hold() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace tq::platform::terminal
