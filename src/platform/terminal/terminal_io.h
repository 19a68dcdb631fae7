// The controlling terminal as a file: its modes, its size, reads and writes.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace tq::platform::terminal {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// Whether another process group (the user's shell, once the job has
// stopped) has the terminal `fd` in the foreground: this process must then
// leave its modes and screen alone, as changing them would stop it (SIGTTOU)
// and write over the shell's own. Safe in a signal handler.
bool another_group_has(int fd);

class TerminalIo {
 public:
  // Opens the controlling terminal and notes its modes as they are now, the
  // modes to give back. Throws std::runtime_error when there is none.
  TerminalIo();
  ~TerminalIo();
  TerminalIo(const TerminalIo&) = delete;
  TerminalIo& operator=(const TerminalIo&) = delete;

  int fd() const { return fd_; }
  const termios& normal_modes() const { return normal_; }

  // Raw modes: every byte as typed, no echo, no signals from the keyboard
  // (Ctrl-C and Ctrl-Z are keys), no flow control, no output translation;
  // reads never block (the host waits in poll()).
  void enter_raw();
  void restore_normal();

  // The terminal's size; 0 x 0 when it cannot be told.
  TerminalSize size() const;

  // Writes all of `bytes`. A terminal that is gone takes nothing, silently.
  void write_all(std::string_view bytes) const;
  // Up to `capacity` bytes that have arrived; 0 when none. -1 when the
  // terminal is gone.
  long read_some(char* buffer, size_t capacity) const;

 private:
  int fd_ = -1;
  termios normal_{};
};

}  // namespace tq::platform::terminal
