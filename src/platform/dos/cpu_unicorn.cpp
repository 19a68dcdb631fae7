// The processor on the unicorn engine: a just-in-time translator, so a
// program's loops run at tens of times an interpreter's speed. Video memory
// stays plain memory (the engine copies it to the screen at its pauses),
// interrupts and port accesses come through hooks.
#include <unicorn/unicorn.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/dos/cpu.h"

namespace tq::platform::dos {

namespace {

constexpr std::array<int, 14> kUnicornReg = {
    UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
    UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_SP, UC_X86_REG_IP, UC_X86_REG_EFLAGS,
    UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS};

constexpr uint32_t kCr0ProtectionEnable = 1;
constexpr uint8_t kHlt = 0xF4;

// Ends a run at the end of its slice. One thread for the engine's life:
// the emulator's own time limit starts a thread at every run, which an
// idle program's many short runs would pay each time.
class SliceTimer {
 public:
  explicit SliceTimer(uc_engine* uc) : uc_(uc), thread_([this] { loop(); }) {}
  ~SliceTimer() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  SliceTimer(const SliceTimer&) = delete;
  SliceTimer& operator=(const SliceTimer&) = delete;

  void arm(uint32_t us) {
    {
      std::lock_guard lock(mutex_);
      armed_ = true;
      deadline_ = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    }
    wake_.notify_one();
  }
  // After the run: a stop can no longer reach the next one.
  void disarm() {
    std::lock_guard lock(mutex_);
    armed_ = false;
  }

 private:
  void loop() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (!armed_) {
        wake_.wait(lock);
        continue;
      }
      const auto deadline = deadline_;
      wake_.wait_until(lock, deadline);
      if (armed_ && deadline_ == deadline && std::chrono::steady_clock::now() >= deadline) {
        uc_emu_stop(uc_);
        armed_ = false;
      }
    }
  }

  uc_engine* uc_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool armed_ = false;
  bool quit_ = false;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

class UnicornCpu final : public Cpu {
 public:
  UnicornCpu(uint8_t* memory, CpuEvents& events) : memory_(memory), events_(&events) {
    if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc_) != UC_ERR_OK)
      throw std::runtime_error("the processor emulator cannot start");
    uc_mem_map_ptr(uc_, 0, kMemorySize, UC_PROT_ALL, memory_);
    uc_hook hook;
    uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&on_interrupt), this, 1, 0);
    uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&on_in), this, 1, 0,
                UC_X86_INS_IN);
    uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&on_out), this, 1, 0,
                UC_X86_INS_OUT);
    uc_hook_add(uc_, &hook, UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(&on_invalid), this, 1,
                0);
    timer_ = std::make_unique<SliceTimer>(uc_);
  }
  ~UnicornCpu() override {
    timer_.reset();
    uc_close(uc_);
  }
  UnicornCpu(const UnicornCpu&) = delete;
  UnicornCpu& operator=(const UnicornCpu&) = delete;

  uint16_t get(Reg r) const override {
    uint32_t v = 0;
    uc_reg_read(uc_, kUnicornReg[static_cast<size_t>(r)], &v);
    return static_cast<uint16_t>(v);
  }
  void set(Reg r, uint16_t value) override {
    uint32_t v = value;
    if (r == Reg::flags) {
      // The upper half of EFLAGS stays as the processor has it.
      uint32_t old = 0;
      uc_reg_read(uc_, UC_X86_REG_EFLAGS, &old);
      v = (old & 0xFFFF0000u) | value;
    }
    uc_reg_write(uc_, kUnicornReg[static_cast<size_t>(r)], &v);
  }

  RunEnd run(uint32_t slice_us) override {
    invalid_ = false;
    const uint32_t pc = (static_cast<uint32_t>(get(Reg::cs)) << 4) + get(Reg::ip);
    // The end address is never reached: the vector table is not code.
    timer_->arm(slice_us);
    const uc_err err = uc_emu_start(uc_, pc, 0, 0, 0);
    timer_->disarm();
    if (invalid_ || err == UC_ERR_INSN_INVALID) return RunEnd::invalid;
    if (err != UC_ERR_OK) return RunEnd::fault;
    const uint32_t at = (static_cast<uint32_t>(get(Reg::cs)) << 4) + get(Reg::ip);
    if (at > 0 && at <= kMemorySize && memory_[at - 1] == kHlt && !stopped_by_us_) {
      return RunEnd::halted;
    }
    stopped_by_us_ = false;
    return RunEnd::stopped;
  }
  void stop() override {
    stopped_by_us_ = true;
    uc_emu_stop(uc_);
  }

  void code_written(uint32_t begin, uint32_t size) override {
    uc_ctl_remove_cache(uc_, static_cast<uint64_t>(begin), static_cast<uint64_t>(begin) + size);
  }

  bool protected_mode() const override {
    uint64_t cr0 = 0;
    uc_reg_read(uc_, UC_X86_REG_CR0, &cr0);
    return (cr0 & kCr0ProtectionEnable) != 0;
  }

 private:
  static void on_interrupt(uc_engine*, uint32_t number, void* self) {
    static_cast<UnicornCpu*>(self)->events_->interrupt(static_cast<uint8_t>(number));
  }
  static uint32_t on_in(uc_engine*, uint32_t port, int size, void* self) {
    auto* cpu = static_cast<UnicornCpu*>(self);
    uint32_t v = cpu->events_->port_in(static_cast<uint16_t>(port));
    if (size >= 2) v |= static_cast<uint32_t>(cpu->events_->port_in(static_cast<uint16_t>(port + 1))) << 8;
    return v;
  }
  static void on_out(uc_engine*, uint32_t port, int size, uint32_t value, void* self) {
    auto* cpu = static_cast<UnicornCpu*>(self);
    cpu->events_->port_out(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
    if (size >= 2)
      cpu->events_->port_out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
  }
  static bool on_invalid(uc_engine*, void* self) {
    static_cast<UnicornCpu*>(self)->invalid_ = true;
    return false;
  }

  uc_engine* uc_ = nullptr;
  uint8_t* memory_;
  CpuEvents* events_;
  bool invalid_ = false;
  bool stopped_by_us_ = false;
  std::unique_ptr<SliceTimer> timer_;
};

}  // namespace

}  // namespace tq::platform::dos

#if defined(__SANITIZE_ADDRESS__)
// The emulator keeps some of its translation bookkeeping to the end of the
// process; the leak checker is told so, or it would change every DOS
// program's exit code in a sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libunicorn\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace tq::platform::dos {

std::unique_ptr<Cpu> Cpu::create(uint8_t* memory, CpuEvents& events) {
  return std::make_unique<UnicornCpu>(memory, events);
}

}  // namespace tq::platform::dos
