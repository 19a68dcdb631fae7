// The machine without a terminal: for a program whose standard output is
// not a terminal (tqm --run in a pipe, a script). The screen lives only in
// video memory; keys come from standard input, one keystroke a byte (a line
// feed is Enter); there is no mouse and no sound.
//
// When standard input is at its end and a program waits for a key, nothing
// can ever come: the wait throws InputEnded, and the runtime ends the
// program as if it had finished, so that a run never hangs.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace tq::platform::runtime {

struct InputEnded {};

class HeadlessHost final : public Host {
 public:
  // Reads keys from `input_fd` (standard input by default); the descriptor
  // stays open and is not owned.
  explicit HeadlessHost(int input_fd = 0) : fd_(input_fd) {}

  void attach(InputSink& sink) override { sink_ = &sink; }
  void poll_input() override;
  void wait(int64_t deadline_ms, WaitFor why) override;
  int64_t monotonic_ms() override;
  WallTime wall_time() override;
  void sound_on(int) override {}
  void sound_off() override {}
  bool mouse_available() override { return false; }
  void stderr_text(std::string_view text) override;

 private:
  // Reads what has arrived, waiting at most `timeout_ms` for it (-1 without
  // end); false when the input has ended.
  bool read_input(int timeout_ms);

  InputSink* sink_ = nullptr;
  int fd_;
  bool ended_ = false;
};

}  // namespace tq::platform::runtime
