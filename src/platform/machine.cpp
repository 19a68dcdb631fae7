/*
 * Joins the devices to one host. Input comes back through the private InputSink methods, which
 * pass it to the keyboard or mouse and set fresh_input_; wait_ms reads that flag to decide whether
 * to block, then clears it.
 */
#include "platform/machine.h"

#include <algorithm>
#include <cstdlib>

namespace tq::platform {

Machine::Machine(Host& host, SharedState& state)
    : video(state.video),
      speaker(host),
      console(video, speaker),
      keyboard(host),
      mouse(host),
      clock(host, state.clock_offset_ms),
      host_(&host),
      state_(&state) {
  video.set_display(host.display());
  // Last, so that input can only reach devices already built.
  host.attach(*this);
}

Disk& Machine::disk() {
  if (!disk_) std::abort();
  return *disk_;
}

Exec& Machine::exec() {
  if (!exec_) std::abort();
  return *exec_;
}

void Machine::idle_wait() {
  idle_wait_ms(static_cast<int>(clock.ms_to_next_second()));
}

void Machine::idle_wait_ms(int ms) {
  wait_ms(ms, true);
}

void Machine::mouse_wait_ms(int ms) {
  wait_ms(ms, false);
}

void Machine::wait_ms(int ms, bool keys_end_the_wait) {
  // Polling first lets input that is already there set fresh_input_ and so skip the wait.
  host_->poll_input();
  const bool keys_waiting = keys_end_the_wait && keyboard.buffered() > 0;
  if (!fresh_input_ && !keys_waiting)
    host_->wait(host_->monotonic_ms() + std::max(ms, 0), WaitFor::input);
  fresh_input_ = false;
}

void Machine::write_stderr(std::string_view text) {
  console.write_dos_output(text);
  host_->stderr_text(text);
}

bool Machine::key_pressed(Keystroke k) {
  // A refused key is not fresh input: with the buffer full, mouse_wait_ms still blocks instead of
  // spinning on a key the host offers again.
  if (!keyboard.push(k)) return false;
  fresh_input_ = true;
  return true;
}

void Machine::mouse_moved_by(int dx, int dy) {
  mouse.feed_motion(dx, dy);
  fresh_input_ = true;
}

void Machine::mouse_moved_to(int column, int row) {
  mouse.feed_position(column, row);
  fresh_input_ = true;
}

void Machine::mouse_buttons_are(uint8_t mask) {
  mouse.feed_buttons(mask);
  fresh_input_ = true;
}

void Machine::mouse_wheel_turned(int notches) {
  mouse.feed_wheel(notches);
  fresh_input_ = true;
}

}  // namespace tq::platform
