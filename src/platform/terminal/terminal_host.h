// The machine on a real terminal: the product's host.
//
// Renders the video memory with the fewest bytes (only the cells that
// changed), turns the terminal's key and mouse reports into BIOS keystrokes
// and mouse driver input, and gives the terminal back in its normal modes on
// every way out: stop(), the destructor, exit(), a crash, and the signals
// that end or stop a process.
//
// One TerminalHost per process: it owns the process's handlers for SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTSTP,
// SIGCONT and SIGWINCH while it is started.
//
// Settings from the environment: TQ_SOUND=off (tones stay silent),
// TQ_MOUSE=off (no mouse), ESCDELAY (milliseconds a lone Escape waits for the
// rest of a key sequence, 25 by default). While suspended the host sets
// TQ_SCREEN_HELD=1 for the programs it starts: a host of ours in a child then
// stays on the alternate screen its parent holds, so nothing flashes between
// the two.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/host.h"
#include "platform/shared_state.h"

namespace tq::platform {
class Mouse;
}

namespace tq::platform::terminal {

class TerminalHost final : public Host {
 public:
  // The video memory must outlive the host; it may be shared with other
  // processes (a parent and its child programs draw on the same screen).
  explicit TerminalHost(VideoMemory& video);
  // Stops the host (see stop()).
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Takes over the controlling terminal: signal handlers first, then raw
  // input (nothing on the keyboard stops the program) and the alternate
  // screen. The first wait paints the whole video memory, then turns mouse
  // reporting on. Idempotent; on a suspended host it is resume(). Throws
  // std::runtime_error when the process has no terminal.
  void start();
  // Gives the terminal back in the modes it had before start(), then writes
  // the text kept from stderr_text() to the real standard error. Draws
  // nothing more (the pointer's mouse may be gone by now). Idempotent; also
  // run by exit() for a host still started.
  void stop();

  // Before a child program runs on the same terminal: the terminal goes back
  // to its normal modes, so a shell or an editor finds it sane. Input is not
  // read and nothing is drawn until resume(). While suspended, SIGINT and
  // SIGQUIT (meant for the child) leave this process alone. Does nothing
  // unless started.
  void suspend();
  // After the child: takes the terminal over again, forgets what it shows,
  // repaints everything from the video memory (what the child left there) and
  // turns mouse reporting back on. Does nothing unless suspended.
  void resume();
  // Forgets what the terminal shows and draws the whole screen now.
  void repaint();

  // The mouse whose pointer is drawn, while the program shows it, as a cell
  // with its colours inverted. nullptr draws no pointer. The mouse must
  // outlive the host or be replaced before it goes.
  void set_pointer_source(const Mouse* mouse);

  // --- Host ---
  void attach(InputSink& sink) override;
  void poll_input() override;
  void wait(int64_t deadline_ms, WaitFor why) override;
  int64_t monotonic_ms() override;
  WallTime wall_time() override;
  void sound_on(int hz) override;
  void sound_off() override;
  bool mouse_available() override;
  void stderr_text(std::string_view text) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tq::platform::terminal
