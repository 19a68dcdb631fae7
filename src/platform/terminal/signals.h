// The process's signals while the terminal host runs.
//
// A signal that ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT) or a
// crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL; an uncaught exception
// ends in SIGABRT) ends the whole session of our programs, in this order:
// a child program that has the terminal is told (SIGTERM for SIGTERM, else
// SIGHUP, as when a terminal hangs up), waited for briefly and then killed;
// the terminal is given back (a reset string prepared in advance, then the
// saved modes: calls that are safe in a handler); the parent, when it is one
// of ours, learns through the session slot that the session ends; then the
// signal takes its normal course. Whoever ends last has thus put the
// terminal back as it was found: a program whose parent of ours was killed
// outright (it hears of that by its parent-death signal, SIGHUP) leaves the
// screen the parent held as well. A terminal that another process group has
// in the foreground (the user's shell, once the job has stopped) is left
// alone, but for that screen of a parent gone.
//
// SIGINT and SIGQUIT that the terminal makes (Ctrl-C, Ctrl-\ in a child
// program that reads the keyboard in the normal modes) are keys, not
// endings: they are the child's and never end this process (one without a
// terminal and without a child ends by them as usual). Sent by someone
// (kill), they end the session like SIGTERM.
//
// SIGTSTP gives the terminal back and stops; while a child program has the
// terminal it is passed on to the child instead, and the process stops when
// the child has stopped (see wait_for_child in exec/host_exec.h). SIGCONT
// and SIGWINCH only wake the main loop through a pipe, which then sets the
// terminal up again or repaints.
//
// A process of ours without a terminal takes only the endings and crashes
// (Scope::endings): its child is ended first all the same; stops, resizes
// and continues keep their usual effect.
//
// Handlers are process-wide: one SignalHandlers at a time.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tq::platform::terminal {

struct SignalEvents {
  bool resized = false;    // SIGWINCH
  bool continued = false;  // SIGCONT: the terminal may have been used meanwhile
};

class SignalHandlers {
 public:
  enum class Scope { terminal, endings };
  // Installs the handlers, keeping the dispositions they replace.
  explicit SignalHandlers(Scope scope = Scope::terminal);
  // Puts the previous dispositions back.
  ~SignalHandlers();
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

  // Readable when take_events() has something.
  int wake_fd() const;
  SignalEvents take_events();

  // From now on a signal gives the terminal on `tty_fd` back with `reset`
  // (copied now; at most 255 bytes) and `normal` modes; a stop with
  // `stop_reset`, which also leaves a screen held for the whole session,
  // so that the user's shell shows on its own screen meanwhile.
  void arm(int tty_fd, const termios& normal, std::string_view reset, std::string_view stop_reset);
  // The terminal is in its normal modes already and this process is done
  // with it: signals leave it alone.
  void disarm();
  // The terminal is in its normal modes for a child program (see
  // set_child): an ending signal ends the child first, then writes the
  // reset and the modes all the same, since the child may have left the
  // terminal in any state.
  void lend();

  // The child program that has the terminal now, or 0 for none.
  static void set_child(pid_t pid);
  // A session folder (see platform/session_folder.h) that an ending signal
  // removes, after the child has ended: the files of `names` in it, then
  // the folder itself. An empty `folder`: none. Paths longer than the room
  // kept for them (PATH_MAX) are not taken.
  static void remove_at_ending(const std::string& folder, std::span<const std::string_view> names);
  // Where an ending signal leaves, for the parent program of ours, the
  // signal the parent ends by (nullptr: nowhere). The slot must live as
  // long as the process (shared memory).
  static void set_session_slot(volatile int32_t* slot);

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
