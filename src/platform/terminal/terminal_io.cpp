/*
 * Holds one descriptor on the terminal and switches it between the modes saved at construction and
 * a raw set derived from them. Reads and writes go through that descriptor, restarting when a
 * signal interrupts them. Destruction only closes it, so restore_normal must run earlier.
 */
#include "platform/terminal/terminal_io.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace tq::platform::terminal {

bool another_group_has(int fd) {
  const pid_t foreground = ::tcgetpgrp(fd);
  // A failed query gives -1, which counts as no other group.
  return foreground > 0 && foreground != ::getpgrp();
}

TerminalIo::TerminalIo() {
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  // A duplicate, numbered 3 or higher, lets the destructor close it without closing standard
  // input.
  if (fd_ < 0 && ::isatty(STDIN_FILENO)) fd_ = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd_ < 0) throw std::runtime_error("no terminal to run on");
  // A throwing constructor gets no destructor call, so the descriptor is closed here.
  if (::tcgetattr(fd_, &normal_) != 0) {
    ::close(fd_);
    throw std::runtime_error("no terminal to run on");
  }
}

TerminalIo::~TerminalIo() {
  if (fd_ >= 0) ::close(fd_);
}

void TerminalIo::enter_raw() {
  termios raw = normal_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  while (::tcsetattr(fd_, TCSANOW, &raw) != 0 && errno == EINTR) {
  }
}

void TerminalIo::restore_normal() {
  while (::tcsetattr(fd_, TCSANOW, &normal_) != 0 && errno == EINTR) {
  }
}

TerminalSize TerminalIo::size() const {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0) return {};
  return {ws.ws_col, ws.ws_row};
}

void TerminalIo::write_all(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // A write may be partial: if 4 of 10 bytes go out, the loop continues with 6.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

long TerminalIo::read_some(char* buffer, size_t capacity) const {
  while (true) {
    const ssize_t n = ::read(fd_, buffer, capacity);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    // A descriptor in non-blocking mode reports missing input as an error, not as 0.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
}

}  // namespace tq::platform::terminal
