/*
 * Plays a script of input steps to the program under test, on a clock that moves without real time
 * passing. The chained methods append steps; wait takes them from the front, hands input to the
 * sink and lets pauses and deadlines move the clock. Tones are timed by that same clock.
 */
#include "platform/sim/sim_host.h"

#include <algorithm>
#include <chrono>

namespace tq::platform::sim {

SimHost::SimHost() {
  set_wall_start(2026, 12, 20, 10, 0, 0);
}

SimHost& SimHost::press(std::string_view name_or_text) {
  // Text that is also a key's name becomes that one key; other text is typed character by
  // character.
  if (auto k = keystroke_by_name(name_or_text)) {
    script_.push_back({Step::Kind::key, *k});
    return *this;
  }
  return type(name_or_text);
}

SimHost& SimHost::keys(std::initializer_list<std::string_view> names) {
  for (auto n : names) press(n);
  return *this;
}

SimHost& SimHost::type(std::string_view text) {
  for (char c : text)
    script_.push_back({Step::Kind::key, keystroke_of_char(static_cast<uint8_t>(c))});
  return *this;
}

SimHost& SimHost::key_code(int code) {
  script_.push_back({Step::Kind::key, keystroke_of_code(code)});
  return *this;
}

SimHost& SimHost::pause_ms(int64_t ms) {
  // A negative pause would turn the clock back in wait.
  if (ms > 0) script_.push_back({Step::Kind::pause, {}, ms});
  return *this;
}

SimHost& SimHost::mouse_by(int dx, int dy) {
  script_.push_back({Step::Kind::mouse_by, {}, dx, dy});
  return *this;
}

SimHost& SimHost::mouse_to(int column, int row) {
  script_.push_back({Step::Kind::mouse_to, {}, column, row});
  return *this;
}

SimHost& SimHost::mouse_buttons(uint8_t mask) {
  script_.push_back({Step::Kind::buttons, {}, mask});
  return *this;
}

SimHost& SimHost::mouse_wheel(int notches) {
  script_.push_back({Step::Kind::wheel, {}, notches});
  return *this;
}

void SimHost::set_wall_start(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_days d{std::chrono::year{year} / month / day};
  // Taking off now_ makes the given time hold at this moment: 10:00:00 set when now_ is 5000
  // stores 09:59:55.
  wall_start_ms_ = d.time_since_epoch().count() * 86'400'000LL +
                   ((hour * 60LL + minute) * 60 + second) * 1000 - now_;
}

void SimHost::deliver(const Step& step) {
  if (!sink_) return;
  switch (step.kind) {
    case Step::Kind::key:
      sink_->key_pressed(step.key);
      break;
    case Step::Kind::mouse_by:
      sink_->mouse_moved_by(static_cast<int>(step.a), static_cast<int>(step.b));
      break;
    case Step::Kind::mouse_to:
      sink_->mouse_moved_to(static_cast<int>(step.a), static_cast<int>(step.b));
      break;
    case Step::Kind::buttons:
      sink_->mouse_buttons_are(static_cast<uint8_t>(step.a));
      break;
    case Step::Kind::wheel:
      sink_->mouse_wheel_turned(static_cast<int>(step.a));
      break;
    case Step::Kind::pause:
      break;
  }
}

void SimHost::poll_input() {
  // A million polls without a single wait is a spinning loop, not a program
  // that looks at its input between waits.
  if (++polls_since_wait_ > 1'000'000) throw BusyWaiting{};
}

// A deadline already reached delivers nothing and does not throw, even with an empty script.
void SimHost::wait(int64_t deadline_ms, WaitFor why) {
  polls_since_wait_ = 0;
  if (why == WaitFor::input) ++input_waits_;
  bool delivered = false;
  while (now_ < deadline_ms) {
    if (script_.empty()) {
      if (why == WaitFor::input && !delivered) throw ScriptEnded{};
      if (why == WaitFor::time) now_ = deadline_ms;
      return;
    }
    Step& step = script_.front();
    if (step.kind == Step::Kind::pause) {
      // Input handed over in this wait ends it before the next pause, so a wait for time can
      // return short of its deadline.
      if (delivered) return;
      // With 30 ms left, a pause of 50 gives 30 and keeps 20 for the next wait.
      const int64_t step_ms = std::min(deadline_ms - now_, step.a);
      now_ += step_ms;
      step.a -= step_ms;
      if (step.a == 0) script_.pop_front();
      continue;
    }
    deliver(step);
    // Popped only after delivery, since step refers to the front of the script.
    script_.pop_front();
    delivered = true;
    if (why == WaitFor::input) return;
  }
}

void SimHost::sound_on(int hz) {
  sounding_hz_ = hz;
  sound_start_ = now_;
}

void SimHost::sound_off() {
  // A second call in a row records nothing. A tone from 1000 to 1250 is kept as 250 ms starting at
  // 1000.
  if (sounding_hz_ == 0) return;
  tones_.push_back({sounding_hz_, now_ - sound_start_, sound_start_});
  sounding_hz_ = 0;
}

}  // namespace tq::platform::sim
