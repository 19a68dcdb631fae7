// The BIOS keyboard buffer and the DOS keyboard reads over it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/keys.h"

namespace tq::platform {

class Host;

class Keyboard {
 public:
  // The host must outlive the keyboard.
  explicit Keyboard(Host& host) : host_(&host) {}

  // Called by the machine when the host delivers a key. False when the
  // buffer is full and the key is not kept.
  bool push(Keystroke k);

  // DOS function 0Bh: a character is ready (also the scan code half of an
  // extended key already half read).
  bool key_waiting();
  // DOS function 07h: waits for a key without echo; an extended key reads as
  // 0 first and its scan code on the next call.
  uint8_t read_char();
  // 256 + scan code for an extended key, else the character code.
  int read_key();
  // The BIOS keystroke reads (INT 16h): the next keystroke, left in the
  // buffer or taken from it; nothing when none waits. Never waits.
  std::optional<Keystroke> peek_keystroke();
  std::optional<Keystroke> take_keystroke();
  // Puts a keystroke at the end of the buffer (INT 16h function 05h).
  bool store_keystroke(Keystroke k) { return push(k); }

  // Drops every key that is waiting.
  void flush_keys();

  size_t buffered() const { return buffer_.size() + (pending_scan_ ? 1 : 0); }

 private:
  Host* host_;
  std::deque<Keystroke> buffer_;
  std::optional<uint8_t> pending_scan_;
};

}  // namespace tq::platform
