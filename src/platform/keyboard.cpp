/*
 * Queues keystrokes between host and program. They enter through push, mostly while the host polls
 * or waits; the DOS reads hand out an extended key in two halves by way of pending_scan_, while
 * the keystroke reads take it whole.
 */
#include "platform/keyboard.h"

#include <limits>

#include "platform/host.h"

namespace tq::platform {

namespace {
// The BIOS buffer holds 15 keystrokes; further keys are dropped.
constexpr size_t kBufferSize = 15;
constexpr int64_t kForever = std::numeric_limits<int64_t>::max();
}  // namespace

bool Keyboard::push(Keystroke k) {
  if (buffer_.size() >= kBufferSize) return false;
  buffer_.push_back(k);
  return true;
}

bool Keyboard::key_waiting() {
  if (pending_scan_ || !buffer_.empty()) return true;
  host_->poll_input();
  return !buffer_.empty();
}

uint8_t Keyboard::read_char() {
  if (pending_scan_) {
    const uint8_t scan = *pending_scan_;
    pending_scan_.reset();
    return scan;
  }
  // Mouse input can also end the wait, so look again.
  while (buffer_.empty()) {
    host_->poll_input();
    if (buffer_.empty()) host_->wait(kForever, WaitFor::input);
  }
  const Keystroke k = buffer_.front();
  buffer_.pop_front();
  // F1 (ascii 0, scan 0x3B) gives 0 now and 0x3B next; read_key joins them as 315.
  if (k.ascii == 0) pending_scan_ = k.scan;
  return k.ascii;
}

int Keyboard::read_key() {
  const uint8_t c = read_char();
  if (c != 0) return c;
  return 256 + read_char();
}

std::optional<Keystroke> Keyboard::peek_keystroke() {
  if (buffer_.empty()) host_->poll_input();
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

std::optional<Keystroke> Keyboard::take_keystroke() {
  const auto k = peek_keystroke();
  if (k) buffer_.pop_front();
  return k;
}

// key_waiting polls once the buffer is empty, so keys the host still held go too.
void Keyboard::flush_keys() {
  while (key_waiting()) read_key();
}

}  // namespace tq::platform
