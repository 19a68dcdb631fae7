#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/exec/session_reaper.h"
#include "platform/shared_page.h"
#include "platform/terminal/terminal_io.h"

namespace tq::platform::terminal {
namespace {

// Who has the terminal, as a handler sees it.
enum TerminalMode : int {
  kLeftAlone = 0,  // normal modes, nothing of ours on it
  kOurs = 1,       // raw modes and our screen: give it back
  kLent = 2,       // normal modes for a child: end the child, then give it back
};

// What the handlers need, set up before they can run. A handler reads only
// these plain values; `mode` is written last, after the rest is in place.
struct HandlerState {
  int wake_read = -1;
  int wake_write = -1;
  int tty_fd = -1;
  termios normal{};
  std::array<char, 256> reset{};
  size_t reset_length = 0;
  std::array<char, 256> stop_reset{};
  size_t stop_reset_length = 0;
  volatile sig_atomic_t mode = kLeftAlone;
  volatile sig_atomic_t child = 0;
  volatile int32_t* session_slot = nullptr;
  int grace_ms = 0;
  pid_t parent = 0;  // as the terminal was armed
};
HandlerState handler_state;

// The session folder an ending removes, prepared in advance: its files'
// paths, then its own, each ending in a zero byte.
constexpr size_t kEndingPaths = 4;
struct EndingFolder {
  std::array<std::array<char, PATH_MAX>, kEndingPaths> paths{};
  volatile sig_atomic_t count = 0;  // the last one is the folder
};
EndingFolder ending_folder;

void remove_ending_folder() {
  const int count = ending_folder.count;
  if (count == 0) return;
  for (int i = 0; i + 1 < count; ++i) ::unlink(ending_folder.paths[static_cast<size_t>(i)].data());
  ::rmdir(ending_folder.paths[static_cast<size_t>(count - 1)].data());
}

// How long a child is given to end once told, before it is killed. A
// program that joined a session of ours gives its child less than the
// session's first program does, so that a grandchild is dealt with before
// its parent is killed.
constexpr int kGraceMs = 2000;
constexpr int kGraceInSessionMs = 1000;
constexpr int kGraceStepMs = 10;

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
size_t installed = 0;

bool is_crash(int sig) {
  return std::find(kCrashSignals.begin(), kCrashSignals.end(), sig) != kCrashSignals.end();
}

void wake(char why) {
  const int saved = errno;
  [[maybe_unused]] ssize_t n = ::write(handler_state.wake_write, &why, 1);
  errno = saved;
}

// The child is told, given a moment, then killed; it is reaped here.
void end_child(int sig) {
  const pid_t pid = handler_state.child;
  if (pid <= 0) return;
  handler_state.child = 0;
  ::kill(pid, sig == SIGTERM ? SIGTERM : SIGHUP);
  ::kill(pid, SIGCONT);  // a stopped child hears nothing
  for (int waited = 0; waited < handler_state.grace_ms; waited += kGraceStepMs) {
    if (::waitpid(pid, nullptr, WNOHANG) != 0) return;  // ended, or not ours to wait for
    ::poll(nullptr, 0, kGraceStepMs);
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// `leave_held_screen`: also a screen held for the whole session (a stop,
// or an ending that has outlived the parent that holds it).
void give_terminal_back(bool leave_held_screen, bool parent_gone = false) {
  if (handler_state.mode == kLeftAlone) return;
  handler_state.mode = kLeftAlone;
  // A terminal some other process group has by now (the shell took it as
  // the job stopped) is not ours to change: trying would stop this process
  // inside the handler, and the stop gave the screen back already. The
  // shell that took it as the parent died finds the screen still held: it
  // is left all the same, which cannot stop a process its parent has left.
  if (another_group_has(handler_state.tty_fd) && !parent_gone) return;
  const char* reset =
      leave_held_screen ? handler_state.stop_reset.data() : handler_state.reset.data();
  const size_t length =
      leave_held_screen ? handler_state.stop_reset_length : handler_state.reset_length;
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(handler_state.tty_fd, reset + done, length - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::tcsetattr(handler_state.tty_fd, TCSANOW, &handler_state.normal);
}

// The parent killed outright (its end is this signal, or the terminal's
// hangup as the session's leader ended) leaves this process the last of
// the session, to leave the screen the parent held.
bool parent_gone() {
  if (::getppid() != handler_state.parent) return true;
  return ::tcgetpgrp(handler_state.tty_fd) < 0 && errno == ENOTTY;
}

// The parent of ours ends too: by the same signal, or by SIGTERM after a
// crash (the crash was this program's, not the parent's).
void tell_session(int sig) {
  if (handler_state.session_slot && *handler_state.session_slot == 0)
    *handler_state.session_slot = is_crash(sig) ? SIGTERM : sig;
}

void end_session(int sig) {
  const int saved = errno;
  end_child(sig);
  // The session's first program ends the rest of what it started too.
  end_every_child(sig, handler_state.grace_ms);
  const bool last = parent_gone();
  give_terminal_back(last, last);
  remove_ending_folder();
  tell_session(sig);
  errno = saved;
}

void on_ending_signal(int sig, siginfo_t* info, void*) {
  // Ctrl-C or Ctrl-\ at a terminal in its normal modes: the child's key.
  // Without a terminal of ours and a child, it is this process's own.
  const bool for_another = handler_state.child > 0 || handler_state.mode != kLeftAlone;
  if ((sig == SIGINT || sig == SIGQUIT) && info && info->si_code == SI_KERNEL && for_another)
    return;
  end_session(sig);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);  // delivered with its normal effect once this handler returns
}

void on_crash(int sig) {
  end_session(sig);
  // SA_RESETHAND has put the default back: the fault repeats or the raise
  // lands, and the process dies as it would have.
  ::raise(sig);
}

void on_waking_signal(int sig) {
  if (sig == SIGWINCH) return wake('W');
  if (sig == SIGCONT) return wake('C');
  const int saved = errno;
  // SIGTSTP while a child has the terminal: the child is told (it may have
  // been told already; a second stop that waits is dropped as it continues),
  // and this process stops once the child has stopped (wait_for_child), so
  // that the user's shell sees the job stop only with the terminal back.
  if (handler_state.mode == kLent && handler_state.child > 0) {
    ::kill(handler_state.child, SIGTSTP);
    errno = saved;
    return;
  }
  // Else: give the terminal back, stop; on SIGCONT the loop takes it again.
  const bool had_terminal = handler_state.mode == kOurs;
  if (had_terminal) give_terminal_back(true);
  ::raise(SIGSTOP);
  errno = saved;
  if (had_terminal) wake('C');
}

void install(int sig, const struct sigaction& sa) {
  previous_actions[installed].signal = sig;
  ::sigaction(sig, &sa, &previous_actions[installed].action);
  ++installed;
}

}  // namespace

SignalHandlers::SignalHandlers(Scope scope) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
  handler_state.wake_read = fds[0];
  handler_state.wake_write = fds[1];
  handler_state.mode = kLeftAlone;
  handler_state.child = 0;
  handler_state.grace_ms = std::getenv(kSharedPageVariable) ? kGraceInSessionMs : kGraceMs;
  // One ending at a time: a second signal waits while the first ends the child.
  sigset_t endings;
  sigemptyset(&endings);
  for (int sig : kEndingSignals) sigaddset(&endings, sig);
  installed = 0;
  struct sigaction ending {};
  ending.sa_sigaction = on_ending_signal;
  ending.sa_mask = endings;
  ending.sa_flags = SA_RESTART | SA_SIGINFO;
  for (int sig : kEndingSignals) install(sig, ending);
  struct sigaction crash {};
  crash.sa_handler = on_crash;
  crash.sa_mask = endings;
  crash.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int sig : kCrashSignals) install(sig, crash);
  if (scope == Scope::endings) return;
  struct sigaction waking {};
  waking.sa_handler = on_waking_signal;
  sigemptyset(&waking.sa_mask);
  waking.sa_flags = SA_RESTART;
  for (int sig : kWakingSignals) install(sig, waking);
}

SignalHandlers::~SignalHandlers() {
  handler_state.mode = kLeftAlone;
  handler_state.child = 0;
  for (size_t i = 0; i < installed; ++i)
    ::sigaction(previous_actions[i].signal, &previous_actions[i].action, nullptr);
  installed = 0;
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

void SignalHandlers::arm(int tty_fd, const termios& normal, std::string_view reset,
                         std::string_view stop_reset) {
  handler_state.mode = kLeftAlone;
  handler_state.tty_fd = tty_fd;
  handler_state.normal = normal;
  handler_state.reset_length = std::min(reset.size(), handler_state.reset.size());
  std::memcpy(handler_state.reset.data(), reset.data(), handler_state.reset_length);
  handler_state.stop_reset_length = std::min(stop_reset.size(), handler_state.stop_reset.size());
  std::memcpy(handler_state.stop_reset.data(), stop_reset.data(), handler_state.stop_reset_length);
  handler_state.parent = ::getppid();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  handler_state.mode = kOurs;
}

void SignalHandlers::disarm() {
  handler_state.mode = kLeftAlone;
}

void SignalHandlers::lend() {
  if (handler_state.mode == kOurs) handler_state.mode = kLent;
}

void SignalHandlers::set_child(pid_t pid) {
  handler_state.child = pid;
}

void SignalHandlers::remove_at_ending(const std::string& folder,
                                      std::span<const std::string_view> names) {
  ending_folder.count = 0;
  if (folder.empty() || names.size() + 1 > kEndingPaths) return;
  const auto keep = [](size_t at, std::string_view path) {
    if (path.size() >= PATH_MAX) return false;
    auto& room = ending_folder.paths[at];
    std::memcpy(room.data(), path.data(), path.size());
    room[path.size()] = '\0';
    return true;
  };
  size_t at = 0;
  for (const auto name : names)
    if (!keep(at++, folder + "/" + std::string(name))) return;
  if (!keep(at++, folder)) return;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  ending_folder.count = static_cast<sig_atomic_t>(at);
}

void SignalHandlers::set_session_slot(volatile int32_t* slot) {
  handler_state.session_slot = slot;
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
