// Starting host programs: the exit status comes back, a folder or a program
// that is not there starts nothing and says why, the signals named are at
// their defaults in the program and no signal is blocked there, and the
// caller's own signals are as they were.
#include "platform/exec/spawn_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace tq::platform {
namespace {

struct Finished {
  SpawnResult started;
  int status = 0;
};

// /bin/sh -c `script` in `folder`, waited for.
Finished run_shell(const std::string& script, const char* folder = "/",
              std::vector<int> default_signals = {}, const char* program = "/bin/sh") {
  std::string sh = program, c = "-c", text = script;
  char* argv[] = {sh.data(), c.data(), text.data(), nullptr};
  char* envp[] = {nullptr};
  SpawnRequest request;
  request.path = program;
  request.argv = argv;
  request.envp = envp;
  request.folder = folder;
  request.default_signals = default_signals;
  Finished run;
  run.started = spawn_process(request);
  if (run.started.pid > 0) ::waitpid(run.started.pid, &run.status, 0);
  return run;
}

TEST(SpawnProcess, StartsTheProgramInItsFolderOrSaysWhyNot) {
  const Finished ok = run_shell("[ \"$(pwd)\" = /tmp ] && exit 3; exit 1", "/tmp");
  ASSERT_GT(ok.started.pid, 0);
  ASSERT_TRUE(WIFEXITED(ok.status));
  EXPECT_EQ(WEXITSTATUS(ok.status), 3);

  const Finished no_folder = run_shell("exit 0", "/no/such/folder");
  EXPECT_EQ(no_folder.started.pid, -1);
  EXPECT_EQ(no_folder.started.error, ENOENT);

  const Finished no_program = run_shell("exit 0", "/", {}, "/no/such/program");
  EXPECT_EQ(no_program.started.pid, -1);
  EXPECT_EQ(no_program.started.error, ENOENT);
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no process is left behind";
}

TEST(SpawnProcess, TheProgramGetsItsSignalsAtTheirDefaultsAndNoneBlocked) {
  struct sigaction ignore {}, old_term {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGTERM, &ignore, &old_term);
  sigset_t usr2, before, after;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  // Only SIGUSR2 blocked, whatever the mask was.
  ::sigprocmask(SIG_SETMASK, &usr2, &before);

  const Finished reset = run_shell("kill -TERM $$; exit 5", "/", {SIGTERM});
  const Finished kept = run_shell("kill -TERM $$; exit 5");
  const Finished unblocked = run_shell("kill -USR2 $$; exit 5");

  ::sigprocmask(SIG_SETMASK, &before, &after);
  ::sigaction(SIGTERM, &old_term, nullptr);
  EXPECT_TRUE(WIFSIGNALED(reset.status) && WTERMSIG(reset.status) == SIGTERM)
      << "a signal named is at its default";
  EXPECT_TRUE(WIFEXITED(kept.status) && WEXITSTATUS(kept.status) == 5)
      << "one not named stays ignored, as across any exec";
  EXPECT_TRUE(WIFSIGNALED(unblocked.status) && WTERMSIG(unblocked.status) == SIGUSR2)
      << "nothing is blocked in the program";
  for (int sig = 1; sig < SIGRTMIN; ++sig)
    EXPECT_EQ(sigismember(&after, sig), sig == SIGUSR2)
        << "the caller's mask is as it was: " << sigabbrev_np(sig);
}

}  // namespace
}  // namespace tq::platform
