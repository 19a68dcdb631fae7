// The PC speaker and the millisecond delay.
#pragma once

namespace tq::platform {

class Host;

class Speaker {
 public:
  // The host must outlive the speaker.
  explicit Speaker(Host& host) : host_(&host) {}

  // Sounds `hz` for `ms` milliseconds, then silences the speaker.
  void tone(int hz, int ms);
  // Waits `ms` milliseconds of the machine's time without spinning; input
  // that arrives meanwhile stays buffered.
  void delay(int ms);
  // The speaker left sounding until turned off, as a program drives it
  // through the timer's channel 2 and port 61h.
  void on(int hz);
  void off();

 private:
  Host* host_;
};

}  // namespace tq::platform
