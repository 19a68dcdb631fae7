// The test rig's host: scripted input on a virtual clock.
//
// A script is a list of steps: keys, mouse events and pauses. Time passes
// only while a program waits; a pause of 60 s in the script costs no real
// time. An input event is handed over when the program waits: one event per
// wait for input, every due event during a delay (typing ahead). When a
// program waits for input and the script is exhausted, the run ends by
// throwing ScriptEnded, which only the test catches.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace tq::platform::sim {

// Thrown out of a wait for input when the script has nothing more to give.
struct ScriptEnded {};
// Thrown when a program polls over and over without ever waiting: the sign
// of a busy loop, which would burn a core on a real terminal.
struct BusyWaiting {};

struct ToneRecord {
  int hz = 0;
  int64_t ms = 0;
  int64_t at_ms = 0;  // virtual time the tone started
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

class SimHost : public Host {
 public:
  SimHost();

  // --- the script ---
  // Named keys ("F1", "Ctrl-F5", "Up", ...; see keystroke_by_name). A name
  // that is not a key is typed as text, one keystroke per character.
  SimHost& press(std::string_view name_or_text);
  SimHost& keys(std::initializer_list<std::string_view> names);
  // Every character of `text` as a keystroke, names not interpreted.
  SimHost& type(std::string_view text);
  SimHost& key_code(int code);  // a raw key code as read_key returns it
  SimHost& pause_ms(int64_t ms);
  SimHost& mouse_by(int dx_mickeys, int dy_mickeys);
  SimHost& mouse_to(int column, int row);
  SimHost& mouse_buttons(uint8_t mask);
  // The wheel turned: positive notches towards the user.
  SimHost& mouse_wheel(int notches);
  bool script_empty() const { return script_.empty(); }

  // --- settings ---
  // Local wall-clock time at virtual time 0.
  void set_wall_start(int year, int month, int day, int hour, int minute, int second);
  void set_mouse_available(bool present) { mouse_available_ = present; }

  // --- what happened ---
  const std::vector<ToneRecord>& tones() const { return tones_; }
  int64_t now_ms() const { return now_; }
  // How often the program blocked waiting for input.
  int64_t input_waits() const { return input_waits_; }

  // --- Host ---
  void attach(InputSink& sink) override { sink_ = &sink; }
  void poll_input() override;
  void wait(int64_t deadline_ms, WaitFor why) override;
  int64_t monotonic_ms() override { return now_; }
  WallTime wall_time() override { return {wall_start_ms_ + now_}; }
  void sound_on(int hz) override;
  void sound_off() override;
  bool mouse_available() override { return mouse_available_; }
  void stderr_text(std::string_view text) override { stderr_.append(text); }
  const std::string& stderr_output() const { return stderr_; }

 private:
  struct Step {
    enum class Kind { key, mouse_by, mouse_to, buttons, wheel, pause } kind;
    Keystroke key{};
    int64_t a = 0, b = 0;
  };
  void deliver(const Step& step);

  InputSink* sink_ = nullptr;
  std::deque<Step> script_;
  int64_t now_ = 0;
  int64_t wall_start_ms_ = 0;
  bool mouse_available_ = true;
  std::vector<ToneRecord> tones_;
  int sounding_hz_ = 0;
  int64_t sound_start_ = 0;
  int64_t input_waits_ = 0;
  int64_t polls_since_wait_ = 0;
  std::string stderr_;
};

}  // namespace tq::platform::sim
