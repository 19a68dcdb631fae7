#include "platform/exec/session_reaper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

namespace tq::platform {
namespace {

// Set up before any handler can read them: the reaper's process id (a
// process it forks is no reaper) and the kernel's list of its children.
volatile pid_t reaper_pid = 0;
std::array<char, 64> children_list{};

constexpr int kStepMs = 10;

// "/proc/self/task/<pid>/children" without a formatter (none is safe in a
// handler); the orphans come to the process's main thread.
void name_children_list(pid_t pid) {
  constexpr std::string_view head = "/proc/self/task/";
  constexpr std::string_view tail = "/children";
  std::array<char, 16> digits{};
  size_t count = 0;
  for (auto n = static_cast<unsigned long>(pid); n != 0 || count == 0; n /= 10)
    digits[count++] = static_cast<char>('0' + n % 10);
  size_t at = 0;
  for (char c : head) children_list[at++] = c;
  while (count > 0) children_list[at++] = digits[--count];
  for (char c : tail) children_list[at++] = c;
  children_list[at] = '\0';
}

// Sends `sig` to every child the kernel lists now.
void signal_children(int sig) {
  const int fd = ::open(children_list.data(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::array<char, 512> buffer;
  pid_t pid = 0;
  ssize_t got;
  while ((got = ::read(fd, buffer.data(), buffer.size())) > 0 || (got < 0 && errno == EINTR)) {
    for (ssize_t i = 0; i < got; ++i) {
      const char c = buffer[static_cast<size_t>(i)];
      if (c >= '0' && c <= '9') {
        pid = pid * 10 + (c - '0');
        continue;
      }
      if (pid > 0) ::kill(pid, sig);
      pid = 0;
    }
  }
  if (pid > 0) ::kill(pid, sig);
  ::close(fd);
}

// Reaps every child that has ended; whether none is left.
bool reap_ended() {
  while (true) {
    const pid_t done = ::waitpid(-1, nullptr, WNOHANG);
    if (done > 0) continue;
    if (done < 0 && errno == EINTR) continue;
    return done < 0;  // ECHILD: none at all; 0: some still run
  }
}

// Waits up to `ms` for every child to end; whether they all have.
bool all_ended_within(int ms) {
  for (int waited = 0;; waited += kStepMs) {
    if (reap_ended()) return true;
    if (waited >= ms) return false;
    ::poll(nullptr, 0, kStepMs);
  }
}

}  // namespace

bool become_session_reaper() {
  if (::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) return false;
  const pid_t pid = ::getpid();
  name_children_list(pid);
  reaper_pid = pid;
  return true;
}

bool is_session_reaper() {
  return reaper_pid != 0 && reaper_pid == ::getpid();
}

void reap_ended_children() {
  if (is_session_reaper()) reap_ended();
}

void end_every_child(int sig, int grace_ms) {
  if (!is_session_reaper()) return;
  const int saved = errno;
  signal_children(sig == SIGTERM ? SIGTERM : SIGHUP);
  signal_children(SIGCONT);
  if (!all_ended_within(grace_ms)) {
    // Killed ones end at once; the children a dying one leaves come here
    // too, and are killed in the next round.
    for (int round = 0; round * kStepMs < grace_ms; ++round) {
      signal_children(SIGKILL);
      if (all_ended_within(kStepMs)) break;
    }
  }
  errno = saved;
}

}  // namespace tq::platform
