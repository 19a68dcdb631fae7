// The seam between the machine and the world it runs in.
//
// Two hosts implement it: the terminal (the product) and the sim (the tests).
// The machine's devices call the host; the host pushes input back into the
// machine through an InputSink.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/display.h"
#include "platform/keys.h"

namespace tq::platform {

// Where a host delivers input. Implemented by the Machine.
class InputSink {
 public:
  virtual ~InputSink() = default;
  // False when the keyboard buffer is full: the key was not taken, and a
  // host that can keeps it to offer it again once the program has read
  // (so that a pasted line arrives whole, in order).
  virtual bool key_pressed(Keystroke k) = 0;
  // Relative motion in mickeys (8 a column, 16 a row).
  virtual void mouse_moved_by(int dx_mickeys, int dy_mickeys) = 0;
  // Absolute position of the pointer, 1-based cell.
  virtual void mouse_moved_to(int column, int row) = 0;
  // Bit 0 left, bit 1 right, bit 2 middle.
  virtual void mouse_buttons_are(uint8_t mask) = 0;
  // The wheel turned by `notches`: positive towards the user (down the
  // page), negative away.
  virtual void mouse_wheel_turned(int notches) = 0;
};

// Why a program waits: for input (a key, the mouse, or a deadline such as the
// next clock second), or only for time to pass (a delay or a tone).
enum class WaitFor { input, time };

// Local date and time of day as a wall clock shows it.
struct WallTime {
  // Milliseconds since 1970-01-01 00:00 local time (the host's zone applied).
  int64_t local_ms = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // The sink that receives input; set once by the Machine, which outlives
  // every call into the host.
  virtual void attach(InputSink& sink) = 0;

  // Delivers whatever input is ready without waiting.
  virtual void poll_input() = 0;

  // Shows the video memory as it is now, then blocks until input has been
  // delivered or the monotonic clock reaches `deadline_ms`, whichever is first.
  // Never spins. The sim ends the run here when a program waits for input and
  // its script is exhausted.
  virtual void wait(int64_t deadline_ms, WaitFor why) = 0;

  // Milliseconds on a clock that never goes back.
  virtual int64_t monotonic_ms() = 0;
  virtual WallTime wall_time() = 0;

  // Starts the speaker at a frequency; the caller times the tone and calls
  // sound_off. A terminal may ring its bell or stay silent.
  virtual void sound_on(int hz) = 0;
  virtual void sound_off() = 0;

  // Whether a pointing device is there to report (the mouse driver's reset).
  virtual bool mouse_available() = 0;

  // The screen the host shows the video memory on: in colour unless told.
  virtual Display display() const { return Display::colour; }

  // A program's output to its standard error stream. The machine has already
  // shown it on the screen as DOS would; the host keeps a copy for the world
  // (the terminal prints it after restoring the terminal, the sim records it).
  virtual void stderr_text(std::string_view text) = 0;
};

}  // namespace tq::platform
