// The DOS program's memory: the first megabyte as bytes, read and written
// by segment and offset.
#pragma once

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "platform/dos/cpu.h"

namespace tq::platform::dos {

inline uint32_t linear(uint16_t segment, uint16_t offset) {
  return (static_cast<uint32_t>(segment) << 4) + offset;
}

class Memory {
 public:
  // Zeroed pages from the kernel, each only when first touched: a small
  // program's start pays for the pages it uses.
  Memory() {
    void* p = ::mmap(nullptr, kMemorySize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    bytes_ = static_cast<uint8_t*>(p);
  }
  ~Memory() { ::munmap(bytes_, kMemorySize); }
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }
  uint8_t& at(uint32_t address) { return bytes_[address % kMemorySize]; }
  uint8_t byte(uint32_t address) const { return bytes_[address % kMemorySize]; }
  uint16_t word(uint32_t address) const {
    return static_cast<uint16_t>(byte(address) | (byte(address + 1) << 8));
  }
  void set_byte(uint32_t address, uint8_t v) { at(address) = v; }
  void set_word(uint32_t address, uint16_t v) {
    at(address) = static_cast<uint8_t>(v);
    at(address + 1) = static_cast<uint8_t>(v >> 8);
  }
  void set_dword(uint32_t address, uint32_t v) {
    set_word(address, static_cast<uint16_t>(v));
    set_word(address + 2, static_cast<uint16_t>(v >> 16));
  }
  // A string ended by `end` (0 for ASCIIZ, '$' for function 09h), at most
  // `limit` bytes.
  std::string string_at(uint32_t address, char end = 0, size_t limit = 256) const {
    std::string out;
    for (size_t i = 0; i < limit; ++i) {
      const char c = static_cast<char>(byte(address + static_cast<uint32_t>(i)));
      if (c == end) break;
      out += c;
    }
    return out;
  }
  void put_string(uint32_t address, std::string_view text, bool terminate = true) {
    for (size_t i = 0; i < text.size(); ++i)
      at(address + static_cast<uint32_t>(i)) = static_cast<uint8_t>(text[i]);
    if (terminate) at(address + static_cast<uint32_t>(text.size())) = 0;
  }

 private:
  uint8_t* bytes_ = nullptr;
};

}  // namespace tq::platform::dos
