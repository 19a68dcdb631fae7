// The run of a DOS program: the processor in slices, and between them the
// machine's work (the timer tick, the screen, waiting for input).
#include "platform/dos/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/layout.h"
#include "platform/machine.h"

namespace tq::platform::dos {

namespace {

// A slice of the processor: long enough that a busy program runs at full
// speed, short enough that the screen and the tick follow it.
constexpr uint32_t kSliceUs = 10'000;
// How often the screen shows what a busy program drew.
constexpr int64_t kScreenEveryMs = 20;
// How long an idle polling loop is left before it polls again; input ends
// the wait at once.
constexpr int kIdlePollMs = 50;
// The PC's timer interrupt: 18.2 a second.
constexpr int64_t kTickMs = 55;
constexpr uint16_t kInterruptFlag = 0x0200;
constexpr uint16_t kTrapFlag = 0x0100;
constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kZeroFlag = 0x0040;
constexpr uint8_t kInt = 0xCD;
constexpr uint8_t kInt3 = 0xCC;
constexpr uint8_t kInto = 0xCE;

}  // namespace

DosEngine::DosEngine(Machine& machine, DosOutput output)
    : m_(&machine),
      output_(std::move(output)),
      arena_(mem_, kFirstMcb),
      cpu_(Cpu::create(mem_.data(), *this)) {}

DosEngine::~DosEngine() {
  close_all_files();
}

void DosEngine::set_carry(bool on) {
  const uint16_t f = r(Reg::flags);
  set(Reg::flags, on ? (f | kCarryFlag) : (f & ~kCarryFlag));
}

void DosEngine::set_zero(bool on) {
  const uint16_t f = r(Reg::flags);
  set(Reg::flags, on ? (f | kZeroFlag) : (f & ~kZeroFlag));
}

void DosEngine::fail(uint8_t error) {
  last_error_ = error;
  set(Reg::ax, error);
  set_carry(true);
}

void DosEngine::finish(int code) {
  if (!exit_code_) exit_code_ = code;
  cpu_->stop();
}

void DosEngine::needs(const std::string& what) {
  if (!exit_code_) {
    unsupported_ = "This DOS program needs " + what + ", which tqm does not provide";
    exit_code_ = kUnsupportedExit;
  }
  cpu_->stop();
}

void DosEngine::wait_and_repeat(int wait_ms) {
  // Back onto the INT instruction, to ask again after the wait.
  set(Reg::ip, static_cast<uint16_t>(r(Reg::ip) - 2));
  pending_wait_ms_ = std::max(wait_ms, 0);
  cpu_->stop();
}

bool DosEngine::vector_is_ours(uint8_t number) const {
  return mem_.word(number * 4u) == stub_offset(number) && mem_.word(number * 4u + 2) == kBiosSegment;
}

void DosEngine::enter_vector(uint8_t number) {
  const uint16_t flags = r(Reg::flags);
  auto sp = static_cast<uint16_t>(r(Reg::sp) - 6);
  const uint16_t ss = r(Reg::ss);
  mem_.set_word(linear(ss, sp), r(Reg::ip));
  mem_.set_word(linear(ss, static_cast<uint16_t>(sp + 2)), r(Reg::cs));
  mem_.set_word(linear(ss, static_cast<uint16_t>(sp + 4)), flags);
  set(Reg::sp, sp);
  set(Reg::flags, flags & ~(kInterruptFlag | kTrapFlag));
  set(Reg::ip, mem_.word(number * 4u));
  set(Reg::cs, mem_.word(number * 4u + 2));
}

void DosEngine::interrupt(uint8_t number) {
  try {
    // The switch to protected mode shows at the program's next call.
    if (cpu_->protected_mode()) return needs("protected mode");
    const uint16_t cs = r(Reg::cs), ip = r(Reg::ip);
    const uint32_t after = linear(cs, ip);
    const bool software = (mem_.byte(after - 2) == kInt && mem_.byte(after - 1) == number) ||
                          (number == 3 && mem_.byte(after - 1) == kInt3) ||
                          (number == 4 && mem_.byte(after - 1) == kInto);
    if (!software) {
      if (number == 0) {
        // What DOS's own handler does.
        write_output("\r\nDivide overflow\r\n");
        return finish(kUnsupportedExit);
      }
      char what[64];
      std::snprintf(what, sizeof what, "the processor's exception %02Xh handled", number);
      return needs(what);
    }
    const bool from_stub = cs == kBiosSegment && ip - 2 == stub_offset(number);
    if (!from_stub && !vector_is_ours(number)) return enter_vector(number);
    switch (number) {
      case 0x10: return int10();
      case 0x11: return int11();
      case 0x12: return int12();
      case 0x16: return int16();
      case 0x1A: return int1a();
      case 0x20: return int20();
      case 0x21: return int21();
      case 0x2F: return int2f();
      case 0x33: return int33();
      case 0x08: return write_tick_count();
      // The user's tick hook, the Ctrl-Break and critical-error defaults
      // and the debugger's interrupts do nothing by themselves.
      case 0x01: case 0x03: case 0x1B: case 0x1C: case 0x23: case 0x24: case 0x28:
        return;
      default: {
        char what[32];
        std::snprintf(what, sizeof what, "INT %02Xh", number);
        return needs(what);
      }
    }
  } catch (...) {
    thrown_ = std::current_exception();
    cpu_->stop();
  }
}

uint32_t DosEngine::ticks_now() {
  const TimeOfDay t = m_->clock.time_of_day();
  const int64_t ms = ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
  // 1193182 / 65536 ticks a second.
  return static_cast<uint32_t>(ms * 1193182 / 65536 / 1000);
}

void DosEngine::write_tick_count() {
  mem_.set_dword(linear(kBiosDataSegment, bda::kTickCount), ticks_now());
}

int DosEngine::idle_wait_limit_ms(int otherwise) {
  // A program that hooked the tick gets it on time while it waits.
  if (vector_is_ours(0x08) && vector_is_ours(0x1C)) return otherwise;
  return static_cast<int>(std::max<int64_t>(next_tick_ms_ - m_->host().monotonic_ms(), 1));
}

void DosEngine::deliver_tick() {
  const int64_t now = m_->host().monotonic_ms();
  if (now < next_tick_ms_) return;
  next_tick_ms_ = std::max(next_tick_ms_ + kTickMs, now - kTickMs);
  if (vector_is_ours(0x08) && vector_is_ours(0x1C)) return;
  if (!(r(Reg::flags) & kInterruptFlag)) return;
  enter_vector(0x08);
}

void DosEngine::show_screen(bool force) {
  const int64_t now = m_->host().monotonic_ms();
  if (!force && now - last_screen_ms_ < kScreenEveryMs) return;
  last_screen_ms_ = now;
  video_to_machine();
  if (!force) m_->host().wait(now, WaitFor::time);
}

int DosEngine::run() {
  next_tick_ms_ = m_->host().monotonic_ms() + kTickMs;
  last_screen_ms_ = m_->host().monotonic_ms();
  while (!exit_code_) {
    if (pending_wait_ms_) {
      const int ms = *pending_wait_ms_;
      pending_wait_ms_.reset();
      show_screen(true);
      m_->idle_wait_ms(ms);
    } else if (idle_due_) {
      idle_due_ = false;
      empty_polls_ = 0;
      show_screen(true);
      m_->idle_wait_ms(idle_wait_limit_ms(kIdlePollMs));
    }
    deliver_tick();
    write_tick_count();
    const int polls_before = empty_polls_;
    const RunEnd end = cpu_->run(kSliceUs);
    ++slices_;
    if (thrown_) {
      close_all_files();
      std::rethrow_exception(thrown_);
    }
    if (exit_code_) break;
    if (empty_polls_ == polls_before) empty_polls_ = 0;
    switch (end) {
      case RunEnd::halted:
        // HLT waits for the next interrupt: the timer's. With interrupts
        // off none comes, and the PC would stand still for good.
        if (!(r(Reg::flags) & kInterruptFlag)) {
          needs("the instruction F4h (HLT) with interrupts disabled, a halt for good");
          break;
        }
        pending_wait_ms_ = static_cast<int>(std::max<int64_t>(next_tick_ms_ - m_->host().monotonic_ms(), 0));
        break;
      case RunEnd::invalid: {
        char what[96];
        const uint32_t at = linear(r(Reg::cs), r(Reg::ip));
        std::snprintf(what, sizeof what, "the instruction %02Xh %02Xh at %04X:%04X",
                      mem_.byte(at), mem_.byte(at + 1), r(Reg::cs), r(Reg::ip));
        needs(what);
        break;
      }
      case RunEnd::fault:
        needs("memory beyond the first megabyte");
        break;
      case RunEnd::stopped:
        break;
    }
    if (!exit_code_ && cpu_->protected_mode()) needs("protected mode");
    if (!exit_code_) {
      m_->host().poll_input();
      show_screen(false);
    }
  }
  close_all_files();
  video_to_machine();
  if (unsupported_) {
    // On a line of its own, where the program left the cursor.
    if (m_->video.cursor_x() > 1) m_->console.write_dos_output("\n");
    m_->write_stderr(*unsupported_ + "\n");
  }
  return *exit_code_;
}

}  // namespace tq::platform::dos
