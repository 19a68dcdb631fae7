/*
 * Redraws the number for each count and waits between counts, ten waits of kStepMs in all.
 */
#include "timer/timer_program.h"

namespace tq::timer {

namespace {

void show_number(platform::Video& video, int n) {
  // At 9 the blank replaces the 1 left over from 10.
  const auto tens = static_cast<uint8_t>(n >= 10 ? '0' + n / 10 : ' ');
  const auto units = static_cast<uint8_t>('0' + n % 10);
  video.set_char(kUnitsColumn - 1, kNumberRow, tens);
  video.set_char(kUnitsColumn, kNumberRow, units);
}

}  // namespace

int run_timer_program(platform::Machine& machine, const std::vector<std::string>&) {
  for (int n = kCountFrom; n >= 0; --n) {
    show_number(machine.video, n);
    if (n > 0) machine.speaker.delay(kStepMs);
  }
  return 0;
}

}  // namespace tq::timer
