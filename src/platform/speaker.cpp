/*
 * Passes sounds to the host and times them by the host's clock.
 */
#include "platform/speaker.h"

#include "platform/host.h"

namespace tq::platform {

void Speaker::tone(int hz, int ms) {
  host_->sound_on(hz);
  delay(ms);
  host_->sound_off();
}

void Speaker::on(int hz) {
  host_->sound_on(hz);
}

void Speaker::off() {
  host_->sound_off();
}

void Speaker::delay(int ms) {
  if (ms <= 0) return;
  // The deadline stays fixed, so a wait that returns early is repeated only for the remainder.
  const int64_t deadline = host_->monotonic_ms() + ms;
  while (host_->monotonic_ms() < deadline) host_->wait(deadline, WaitFor::time);
}

}  // namespace tq::platform
