/*
 * Feeds bytes from a descriptor to the input sink as keystrokes, and supplies time and error
 * output from the system. Polls and input waits share read_input, which differs only in its
 * timeout and records the end of input in ended_. Delays sleep without reading.
 */
#include "platform/runtime/headless_host.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>

#include "platform/keys.h"

namespace tq::platform::runtime {

void HeadlessHost::poll_input() {
  read_input(0);
}

bool HeadlessHost::read_input(int timeout_ms) {
  if (ended_) return false;
  pollfd p{fd_, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeout_ms);
  if (ready <= 0) return true;  // nothing yet (or a signal): try again later
  std::array<char, 256> buf{};
  const auto got = ::read(fd_, buf.data(), buf.size());
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (got <= 0) {
    // The end is only recorded here; the next wait for input throws, so keys read earlier can
    // still be used.
    ended_ = true;
    return false;
  }
  for (long i = 0; i < got; ++i) {
    const auto c = static_cast<uint8_t>(buf[static_cast<size_t>(i)]);
    if (sink_) sink_->key_pressed(keystroke_of_char(c == '\n' ? '\r' : c));
  }
  return true;
}

void HeadlessHost::wait(int64_t deadline_ms, WaitFor why) {
  const auto remaining = [&] {
    // A passed deadline gives 0, never a negative value, which poll would take as waiting without
    // end.
    const int64_t left = std::max<int64_t>(deadline_ms - monotonic_ms(), 0);
    return static_cast<int>(std::min<int64_t>(left, std::numeric_limits<int>::max()));
  };
  if (why == WaitFor::input) {
    if (ended_) throw InputEnded{};
    read_input(remaining());
    return;
  }
  // A delay: time passes; keys typed meanwhile are taken at the next poll.
  int left = remaining();
  while (left > 0) {
    const timespec ts{left / 1000, (left % 1000) * 1'000'000L};
    ::nanosleep(&ts, nullptr);
    // The time left is worked out anew because a signal can cut the sleep short.
    left = remaining();
  }
}

int64_t HeadlessHost::monotonic_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

WallTime HeadlessHost::wall_time() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  // Local time in milliseconds: an offset of 3600 seconds adds 3,600,000 to the UTC count.
  return {(static_cast<int64_t>(ts.tv_sec) + local.tm_gmtoff) * 1000 + ts.tv_nsec / 1'000'000};
}

void HeadlessHost::stderr_text(std::string_view text) {
  while (!text.empty()) {
    const auto put = ::write(2, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    // A write may take only part of the text; the rest goes round again.
    text.remove_prefix(static_cast<size_t>(put));
  }
}

}  // namespace tq::platform::runtime
