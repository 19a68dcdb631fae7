// The processor of a DOS program: an x86 in real mode over a memory block
// that the engine owns.
//
// This header is the only one that knows the processor is an emulator
// library; the rest of the DOS floor sees registers, a run that ends when
// told to, and the events below.
#pragma once

#include <cstdint>
#include <memory>

namespace tq::platform::dos {

// The first megabyte and the 64 KB above it that FFFF:xxxx reaches.
inline constexpr uint32_t kMemorySize = 0x110000;

enum class Reg : uint8_t { ax, bx, cx, dx, si, di, bp, sp, ip, flags, cs, ds, es, ss };

// What the program asks of the world while it runs. Called from inside
// Cpu::run; each may read and set registers and call Cpu::stop.
class CpuEvents {
 public:
  virtual ~CpuEvents() = default;
  // An INT instruction or a processor exception; IP is past the
  // instruction for INT n.
  virtual void interrupt(uint8_t number) = 0;
  virtual uint8_t port_in(uint16_t port) = 0;
  virtual void port_out(uint16_t port, uint8_t value) = 0;
};

// Why a run ended.
enum class RunEnd {
  stopped,      // stop() was called, or the time slice is over
  halted,       // a HLT instruction: IP is past it
  invalid,      // an instruction the processor does not know
  fault,        // the emulator could not go on (memory outside the block)
};

class Cpu {
 public:
  // `memory` is kMemorySize bytes; it and `events` must outlive the Cpu.
  static std::unique_ptr<Cpu> create(uint8_t* memory, CpuEvents& events);
  virtual ~Cpu() = default;

  virtual uint16_t get(Reg r) const = 0;
  virtual void set(Reg r, uint16_t value) = 0;

  // Runs from CS:IP until stop(), a HLT, or `slice_us` microseconds.
  virtual RunEnd run(uint32_t slice_us) = 0;
  virtual void stop() = 0;

  // The engine wrote into memory the program may run as code (a load, a
  // file read): what the processor kept of the old bytes goes.
  virtual void code_written(uint32_t begin, uint32_t size) = 0;

  // The program switched the processor to protected mode.
  virtual bool protected_mode() const = 0;
};

}  // namespace tq::platform::dos
