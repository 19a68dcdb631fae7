// The BIOS services besides video: equipment and memory size, the
// keyboard, the clock, the mouse driver, and the ports a text program
// touches (the timer, the speaker, the CRT controller).
#include <cstdio>

#include "platform/dos/engine.h"
#include "platform/dos/layout.h"
#include "platform/machine.h"

namespace tq::platform::dos {

namespace {

// Empty polls in one slice after which an idle loop is slowed down.
constexpr int kEmptyPollsBeforeIdle = 20;
constexpr uint32_t kTimerHz = 1193182;

uint8_t bcd(int v) {
  return static_cast<uint8_t>(((v / 10) << 4) | (v % 10));
}
int from_bcd(uint8_t v) {
  return (v >> 4) * 10 + (v & 0x0F);
}

}  // namespace

void DosEngine::int11() {
  set(Reg::ax, mem_.word(linear(kBiosDataSegment, bda::kEquipment)));
}

void DosEngine::int12() {
  set(Reg::ax, mem_.word(linear(kBiosDataSegment, bda::kMemoryKb)));
}

void DosEngine::empty_poll() {
  if (++empty_polls_ < kEmptyPollsBeforeIdle) return;
  idle_due_ = true;
  cpu_->stop();
}

void DosEngine::int16() {
  Keyboard& k = m_->keyboard;
  const uint8_t function = ah();
  switch (function) {
    case 0x00:
    case 0x10: {
      const auto key = k.take_keystroke();
      if (!key) {
        return wait_and_repeat(idle_wait_limit_ms(kKeyWaitMs));
      }
      empty_polls_ = 0;
      set(Reg::ax, static_cast<uint16_t>((key->scan << 8) | key->ascii));
      return;
    }
    case 0x01:
    case 0x11: {
      const auto key = k.peek_keystroke();
      set_zero(!key);
      if (!key) return empty_poll();
      set(Reg::ax, static_cast<uint16_t>((key->scan << 8) | key->ascii));
      return;
    }
    case 0x02:
    case 0x12:
      set_al(mem_.byte(linear(kBiosDataSegment, bda::kKeyboardFlags)));
      if (function == 0x12) set_ah(0);
      return;
    case 0x03:  // the typematic rate: the terminal's own
      return;
    case 0x05:
      set_al(k.store_keystroke({cl(), ch()}) ? 0 : 1);
      return;
    default: {
      char what[48];
      std::snprintf(what, sizeof what, "INT 16h function %02Xh", function);
      return needs(what);
    }
  }
}

void DosEngine::int1a() {
  Clock& c = m_->clock;
  switch (ah()) {
    case 0x00: {
      const uint32_t t = ticks_now();
      set(Reg::cx, static_cast<uint16_t>(t >> 16));
      set(Reg::dx, static_cast<uint16_t>(t));
      set_al(0);
      // A program that waits by asking for the tick until it moves polls
      // like one that waits for a key.
      if (t == last_tick_read_) empty_poll();
      last_tick_read_ = t;
      return;
    }
    case 0x01: {
      // The tick count is the time of day in ticks.
      const int64_t ms = ((static_cast<int64_t>(r(Reg::cx)) << 16) | r(Reg::dx)) * 65536 * 1000 / kTimerHz;
      const auto part = [&](int64_t unit, int64_t range) { return static_cast<int>(ms / unit % range); };
      c.set_time({part(3'600'000, 24), part(60'000, 60), part(1000, 60), part(10, 100)});
      return;
    }
    case 0x02: {
      const TimeOfDay t = c.time_of_day();
      set(Reg::cx, static_cast<uint16_t>((bcd(t.hour) << 8) | bcd(t.minute)));
      set(Reg::dx, static_cast<uint16_t>(bcd(t.second) << 8));
      set_carry(false);
      return;
    }
    case 0x03:
      c.set_time({from_bcd(ch()), from_bcd(cl()), from_bcd(dh()), 0});
      set_carry(false);
      return;
    case 0x04: {
      const Date d = c.date();
      set(Reg::cx, static_cast<uint16_t>((bcd(d.year / 100) << 8) | bcd(d.year % 100)));
      set(Reg::dx, static_cast<uint16_t>((bcd(d.month) << 8) | bcd(d.day)));
      set_carry(false);
      return;
    }
    case 0x05:
      c.set_date({from_bcd(ch()) * 100 + from_bcd(cl()), from_bcd(dh()), from_bcd(dl())});
      set_carry(false);
      return;
    default: {
      char what[48];
      std::snprintf(what, sizeof what, "INT 1Ah function %02Xh", ah());
      return needs(what);
    }
  }
}

void DosEngine::int33() {
  Mouse& mouse = m_->mouse;
  const uint16_t function = r(Reg::ax);
  // The presses and releases since the last look, for functions 05h/06h.
  const auto count_buttons = [&] {
    const uint8_t now = mouse.buttons();
    for (int b = 0; b < 3; ++b) {
      const bool was = mouse_last_buttons_ & (1 << b), is = now & (1 << b);
      if (is && !was) ++mouse_presses_[static_cast<size_t>(b)];
      if (was && !is) ++mouse_releases_[static_cast<size_t>(b)];
    }
    mouse_last_buttons_ = now;
    return now;
  };
  switch (function) {
    case 0x00:
    case 0x21: {
      const bool present = mouse.reset();
      mouse_last_buttons_ = 0;
      mouse_presses_ = {};
      mouse_releases_ = {};
      set(Reg::ax, present ? 0xFFFF : 0x0000);
      set(Reg::bx, present ? 2 : 0);
      return;
    }
    case 0x01:
      mouse.show();
      return;
    case 0x02:
      mouse.hide();
      return;
    case 0x03: {
      m_->host().poll_input();
      const uint8_t b = count_buttons();
      const auto x = static_cast<uint16_t>(mouse.pixel_x()), y = static_cast<uint16_t>(mouse.pixel_y());
      set(Reg::bx, b);
      set(Reg::cx, x);
      set(Reg::dx, y);
      // A program that watches the mouse alone polls like one that
      // watches the keys.
      const uint32_t state = (static_cast<uint32_t>(b) << 24) ^ (static_cast<uint32_t>(x) << 12) ^ y;
      if (state == mouse_last_state_) empty_poll();
      mouse_last_state_ = state;
      return;
    }
    case 0x05:
    case 0x06: {
      const uint8_t b = count_buttons();
      const auto which = static_cast<size_t>(std::min<uint16_t>(r(Reg::bx), 2));
      auto& counts = function == 0x05 ? mouse_presses_ : mouse_releases_;
      set(Reg::ax, b);
      set(Reg::bx, counts[which]);
      counts[which] = 0;
      set(Reg::cx, static_cast<uint16_t>(mouse.pixel_x()));
      set(Reg::dx, static_cast<uint16_t>(mouse.pixel_y()));
      return;
    }
    case 0x04:  // moving the pointer: the terminal's pointer is the user's
    case 0x07:
    case 0x08:
    case 0x09:  // the pointer's shape: the terminal's own, in any mode
    case 0x0A:
      return;
    case 0x0B: {
      const MouseMotion motion = mouse.motion();
      set(Reg::cx, static_cast<uint16_t>(motion.dx));
      set(Reg::dx, static_cast<uint16_t>(motion.dy));
      return;
    }
    default: {
      char what[48];
      std::snprintf(what, sizeof what, "INT 33h function %02Xh", function);
      return needs(what);
    }
  }
}

void DosEngine::int2f() {
  // The multiplex interrupt: programs ask whether drivers and resident
  // programs are there (XMS, the print queue, Windows); none is.
  set_al(0);
}

void DosEngine::speaker_port(uint16_t port, uint8_t value) {
  if (port == 0x43) {
    pit_low_next_ = true;
    return;
  }
  if (port == 0x42) {
    if (pit_low_next_)
      pit_divisor_ = static_cast<uint16_t>((pit_divisor_ & 0xFF00) | value);
    else
      pit_divisor_ = static_cast<uint16_t>((pit_divisor_ & 0x00FF) | (value << 8));
    pit_low_next_ = !pit_low_next_;
  } else {
    port61_ = value;
  }
  const bool on = (port61_ & 0x03) == 0x03 && pit_divisor_ != 0;
  if (on) {
    m_->speaker.on(static_cast<int>(kTimerHz / pit_divisor_));
  } else if (speaker_on_) {
    m_->speaker.off();
  }
  speaker_on_ = on;
}

uint8_t DosEngine::port_in(uint16_t port) {
  try {
    switch (port) {
      case 0x61:
        return port61_;
      case 0x3D5:
      case 0x3B5:
        return crtc_[crtc_index_ & 0x1F];
      case 0x3DA:
      case 0x3BA:
        // The retrace bits change at every read, so that a program that
        // waits for the retrace goes on.
        retrace_ ^= 0x09;
        return retrace_;
      case 0x40:
        return static_cast<uint8_t>(m_->host().monotonic_ms() * 1193);
      default:
        return 0xFF;
    }
  } catch (...) {
    thrown_ = std::current_exception();
    cpu_->stop();
    return 0xFF;
  }
}

void DosEngine::port_out(uint16_t port, uint8_t value) {
  try {
    switch (port) {
      case 0x42:
      case 0x43:
      case 0x61:
        return speaker_port(port, value);
      case 0x3D4:
      case 0x3B4:
        crtc_index_ = value;
        return;
      case 0x3D5:
      case 0x3B5:
        return crtc_write(value);
      default:
        // The interrupt controller's end-of-interrupt and the rest: nothing
        // a text program needs an answer from.
        return;
    }
  } catch (...) {
    thrown_ = std::current_exception();
    cpu_->stop();
  }
}

}  // namespace tq::platform::dos
