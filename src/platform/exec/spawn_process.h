// Starting a host program: a new process that runs `path` with an argument
// vector and an environment, in a folder of its choosing, with the signals
// it must find at their defaults reset. Never through a shell.
//
// The new process shares this one's memory until it has started the
// program (vfork), and resets only the signals it is told of: a start costs
// a few system calls rather than the two for every signal of a general
// spawner, which tells in every round trip of the menu.
#pragma once

#include <sys/types.h>

#include <span>

namespace tq::platform {

struct SpawnRequest {
  const char* path = nullptr;
  char* const* argv = nullptr;  // ends with a null pointer
  char* const* envp = nullptr;  // ends with a null pointer
  const char* folder = nullptr;  // where the program starts; null: here
  // Open files that become the program's standard input and output; -1
  // keeps this process's.
  int input_fd = -1;
  int output_fd = -1;
  // The signals this process catches or ignores, and so every signal the
  // program must get back at its default; the caller's list must be whole,
  // as a signal caught here and left out would run this process's handler
  // in the new one before it starts the program.
  std::span<const int> default_signals;
  // The signal the program gets should this process end before it (0:
  // none), so that a starter killed outright leaves no program behind.
  int parent_death_signal = 0;
};

struct SpawnResult {
  pid_t pid = -1;  // the running program, to wait for; -1 when none started
  int error = 0;   // errno of what failed (the folder, the program) when none started
};

// Signals that arrive while the new process is made wait until after it is;
// the caller's signal mask is as it was on return.
SpawnResult spawn_process(const SpawnRequest& request);

}  // namespace tq::platform
