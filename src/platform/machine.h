// The machine: the PC and DOS as the programs see them, one member per device.
//
// Each program's entry gets the machine by reference; there are no globals.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/shared_state.h"
#include "platform/speaker.h"
#include "platform/video.h"

namespace tq::platform {

class Disk;
class Exec;

class Machine : private InputSink {
 public:
  // The host and the shared state must outlive the machine. The machine
  // attaches itself to the host as its input sink.
  Machine(Host& host, SharedState& state);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Video video;
  Speaker speaker;
  Console console;
  Keyboard keyboard;
  Mouse mouse;
  Clock clock;

  // The end of every polling pass: blocks until input arrives or the clock's
  // next second, whichever is first, so an idle program uses no CPU and a
  // clock on the screen can still be rewritten every second.
  void idle_wait();
  // As idle_wait, but no longer than `ms` milliseconds.
  void idle_wait_ms(int ms);
  // As idle_wait_ms, but keys already waiting in the buffer do not end the
  // wait: for a loop that waits on the mouse alone and leaves the keys to
  // whoever reads them later, and so must not spin while they wait.
  void mouse_wait_ms(int ms);

  // The disk and the program loader, set by whoever builds the machine (the
  // program's start-up, a test rig); both must outlive the machine. Using one
  // before it is attached is a programming error and aborts.
  void attach(Disk& disk, Exec& exec) {
    disk_ = &disk;
    exec_ = &exec;
  }
  Disk& disk();
  Exec& exec();
  bool has_disk() const { return disk_ != nullptr; }

  // Standard error as a DOS program has it: on the screen, and to the host.
  void write_stderr(std::string_view text);

  Host& host() { return *host_; }
  SharedState& state() { return *state_; }

 private:
  bool key_pressed(Keystroke k) override;
  void mouse_moved_by(int dx, int dy) override;
  void mouse_moved_to(int column, int row) override;
  void mouse_buttons_are(uint8_t mask) override;
  void mouse_wheel_turned(int notches) override;
  // Blocks up to `ms` unless input came in since the last wait, or keys
  // wait in the buffer and `keys_end_the_wait`.
  void wait_ms(int ms, bool keys_end_the_wait);

  Host* host_;
  SharedState* state_;
  Disk* disk_ = nullptr;
  Exec* exec_ = nullptr;
  // Set by every delivery of input, cleared when an idle wait ends: input
  // that came in after the program last looked must not wait a second.
  bool fresh_input_ = false;
};

}  // namespace tq::platform
