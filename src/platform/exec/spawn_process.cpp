#include "platform/exec/spawn_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tq::platform {
namespace {

// The new process until the program starts. It runs on this process's
// stack and memory, so it only makes system calls and never returns.
[[noreturn]] void become_program(const SpawnRequest& request, pid_t parent,
                                volatile int* error) {
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  for (int sig : request.default_signals) ::sigaction(sig, &by_default, nullptr);
  if (request.parent_death_signal != 0) {
    ::prctl(PR_SET_PDEATHSIG, request.parent_death_signal, 0, 0, 0);
    // A parent killed before that took hold has no one to start it for.
    if (::getppid() != parent) ::_exit(127);
  }
  if (request.folder != nullptr && ::chdir(request.folder) != 0) {
    *error = errno;
    ::_exit(127);
  }
  if ((request.input_fd >= 0 && ::dup2(request.input_fd, 0) < 0) ||
      (request.output_fd >= 0 && ::dup2(request.output_fd, 1) < 0)) {
    *error = errno;
    ::_exit(127);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(request.path, request.argv, request.envp);
  *error = errno;
  ::_exit(127);
}

}  // namespace

SpawnResult spawn_process(const SpawnRequest& request) {
  // Nothing is caught between the new process's start and its program's:
  // a handler there would run in the new process, on this one's memory.
  sigset_t all, before;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, &before);
  volatile int error = 0;
  const pid_t parent = ::getpid();
  const pid_t pid = ::vfork();
  if (pid == 0) become_program(request, parent, &error);
  SpawnResult result;
  if (pid < 0) {
    result.error = errno;
  } else if (error != 0) {
    result.error = error;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  } else {
    result.pid = pid;
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return result;
}

}  // namespace tq::platform
