// The process's signals while the terminal host runs.
//
// A signal that ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT) or a
// crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) first gives the terminal
// back: the handler writes a reset string prepared in advance and restores
// the saved modes, nothing more (those two calls are safe in a handler), then
// the signal takes its normal course. SIGTSTP gives the terminal back and
// stops; SIGCONT and SIGWINCH only wake the main loop through a pipe, which
// then sets the terminal up again or repaints.
//
// Handlers are process-wide: one SignalHandlers at a time.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace tq::platform::terminal {

struct SignalEvents {
  bool resized = false;    // SIGWINCH
  bool continued = false;  // SIGCONT: the terminal may have been used meanwhile
};

class SignalHandlers {
 public:
  // Installs the handlers, keeping the dispositions they replace.
  SignalHandlers();
  // Puts the previous dispositions back.
  ~SignalHandlers();
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

  // Readable when take_events() has something.
  int wake_fd() const;
  SignalEvents take_events();

  // From now on a signal gives the terminal on `tty_fd` back with `reset`
  // (copied now; at most 255 bytes) and `normal` modes.
  void arm(int tty_fd, const termios& normal, std::string_view reset);
  // The terminal is in its normal modes already: signals leave it alone.
  // With `child_running`, SIGINT and SIGQUIT are for the child program that
  // has the terminal and leave this process alone too.
  void disarm(bool child_running);

  // While one lives, a stop (SIGTSTP) waits, so the rest of a frame never
  // lands on the screen the process gives back. Signals that end the process
  // do not wait: a write that hangs must not keep them off, and the reset
  // they write starts with ESC, which cancels a half-written sequence.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    sigset_t previous_;
  };
};

}  // namespace tq::platform::terminal
