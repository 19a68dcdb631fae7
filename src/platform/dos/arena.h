// Conventional memory as DOS hands it out: a chain of memory control
// blocks from the first free paragraph to the 640 KB line, each a
// paragraph of its own ('M', or 'Z' for the last; owner PSP, 0 when free;
// size in paragraphs; the owner's name) before the block it describes.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/memory.h"

namespace tq::platform::dos {

inline constexpr uint16_t kMemoryTop = 0xA000;  // the 640 KB line

struct ArenaResult {
  uint16_t segment = 0;   // of the block (the paragraph after its MCB)
  uint8_t error = 0;      // DOS error: 7 chain broken, 8 not enough memory, 9 bad block
  uint16_t largest = 0;   // on error 8, the largest block that is free
};

class Arena {
 public:
  // The memory must outlive the arena. The chain starts as one free block
  // from `first_mcb` to the 640 KB line.
  Arena(Memory& memory, uint16_t first_mcb);

  // Function 48h: first fit.
  ArenaResult allocate(uint16_t paragraphs, uint16_t owner);
  // Function 49h.
  uint8_t release(uint16_t segment);
  // Function 4Ah: grows into a free block after it, or shrinks.
  ArenaResult resize(uint16_t segment, uint16_t paragraphs);
  // Names the block (the program's name in its MCB, as DOS 4 and later do).
  void name(uint16_t segment, std::string_view name);

  uint16_t first_mcb() const { return first_; }

 private:
  bool valid_mcb(uint16_t mcb) const;
  // Joins free blocks that follow each other.
  void merge_free();

  Memory* mem_;
  uint16_t first_;
};

}  // namespace tq::platform::dos
