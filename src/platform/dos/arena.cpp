/*
 * Hands out, resizes and frees blocks by walking a chain of headers that lies in the emulated
 * memory itself. The object holds only the memory pointer and the first header's paragraph, so
 * each call reads the chain afresh and sees whatever the program wrote there. Callers deal in
 * segments, one paragraph above the header. Every walk is bounded, because damaged sizes could
 * lead it round in a circle.
 */
#include "platform/dos/arena.h"

#include <algorithm>

namespace tq::platform::dos {

namespace {

constexpr uint8_t kMiddle = 'M';
constexpr uint8_t kLast = 'Z';
constexpr uint8_t kChainBroken = 7;
constexpr uint8_t kNoMemory = 8;
constexpr uint8_t kBadBlock = 9;
// A chain longer than this is broken: the program wrote over it.
constexpr int kMostBlocks = 4096;

struct Mcb {
  uint8_t kind;
  uint16_t owner;
  uint16_t size;
};

Mcb read(const Memory& m, uint16_t mcb) {
  const uint32_t a = linear(mcb, 0);
  return {m.byte(a), m.word(a + 1), m.word(a + 3)};
}

void write(Memory& m, uint16_t mcb, const Mcb& b) {
  const uint32_t a = linear(mcb, 0);
  m.set_byte(a, b.kind);
  m.set_word(a + 1, b.owner);
  m.set_word(a + 3, b.size);
  // This clears the name field at offset 8 too, so name() has to follow the last write of a
  // header.
  for (uint32_t i = 5; i < 16; ++i) m.set_byte(a + i, 0);
}

}  // namespace

Arena::Arena(Memory& memory, uint16_t first_mcb) : mem_(&memory), first_(first_mcb) {
  write(*mem_, first_, {kLast, 0, static_cast<uint16_t>(kMemoryTop - first_ - 1)});
}

// Only a header reached from the start of the chain counts, so a segment pointing inside a block
// is refused even if an 'M' happens to lie before it.
bool Arena::valid_mcb(uint16_t mcb) const {
  for (uint16_t at = first_, n = 0; n < kMostBlocks; ++n) {
    const Mcb b = read(*mem_, at);
    if (b.kind != kMiddle && b.kind != kLast) return false;
    if (at == mcb) return true;
    if (b.kind == kLast) return false;
    at = static_cast<uint16_t>(at + b.size + 1);
  }
  return false;
}

void Arena::merge_free() {
  for (uint16_t at = first_, n = 0; n < kMostBlocks; ++n) {
    Mcb b = read(*mem_, at);
    if (b.kind == kLast) return;
    const uint16_t next = static_cast<uint16_t>(at + b.size + 1);
    const Mcb c = read(*mem_, next);
    if (b.owner == 0 && c.owner == 0 && (c.kind == kMiddle || c.kind == kLast)) {
      b.size = static_cast<uint16_t>(b.size + c.size + 1);
      b.kind = c.kind;
      write(*mem_, at, b);
      // Stays on the same block after a join, so that a run of three or more free blocks collapses
      // into one.
      continue;
    }
    at = next;
  }
}

ArenaResult Arena::allocate(uint16_t paragraphs, uint16_t owner) {
  merge_free();
  uint16_t largest = 0;
  for (uint16_t at = first_, n = 0; n < kMostBlocks; ++n) {
    Mcb b = read(*mem_, at);
    if (b.kind != kMiddle && b.kind != kLast) return {0, kChainBroken, 0};
    if (b.owner == 0) {
      if (b.size >= paragraphs) {
        if (b.size > paragraphs) {
          // The split costs a paragraph for the new header: taking 0x40 from a free block of 0x100
          // at 0x1000 puts the rest at 0x1041 with size 0xBF. It inherits the old kind, which
          // keeps 'Z' at the end.
          const auto rest = static_cast<uint16_t>(at + paragraphs + 1);
          write(*mem_, rest, {b.kind, 0, static_cast<uint16_t>(b.size - paragraphs - 1)});
          b.kind = kMiddle;
        }
        write(*mem_, at, {b.kind, owner, paragraphs});
        return {static_cast<uint16_t>(at + 1), 0, 0};
      }
      largest = std::max(largest, b.size);
    }
    if (b.kind == kLast) break;
    at = static_cast<uint16_t>(at + b.size + 1);
  }
  return {0, kNoMemory, largest};
}

uint8_t Arena::release(uint16_t segment) {
  const auto mcb = static_cast<uint16_t>(segment - 1);
  if (!valid_mcb(mcb)) return kBadBlock;
  Mcb b = read(*mem_, mcb);
  b.owner = 0;
  write(*mem_, mcb, b);
  merge_free();
  return 0;
}

ArenaResult Arena::resize(uint16_t segment, uint16_t paragraphs) {
  const auto mcb = static_cast<uint16_t>(segment - 1);
  if (!valid_mcb(mcb)) return {0, kBadBlock, 0};
  // Joining first means that looking at one following block finds all the free room there is.
  merge_free();
  Mcb b = read(*mem_, mcb);
  uint32_t room = b.size;
  const auto next = static_cast<uint16_t>(mcb + b.size + 1);
  Mcb after{};
  const bool free_after = b.kind == kMiddle && (after = read(*mem_, next)).owner == 0;
  // The following header's own paragraph is gained as well: 0x20 with a free 0x0F behind it gives
  // room for 0x30.
  if (free_after) room += after.size + 1u;
  // Here the reported size is what this block could grow to, and the block keeps its old size.
  if (paragraphs > room) return {0, kNoMemory, static_cast<uint16_t>(room)};
  const uint8_t last_kind = free_after ? after.kind : b.kind;
  if (paragraphs < room) {
    // What is left over becomes a free block of its own.
    const auto rest = static_cast<uint16_t>(mcb + paragraphs + 1);
    write(*mem_, rest, {last_kind, 0, static_cast<uint16_t>(room - paragraphs - 1)});
    b.kind = kMiddle;
  } else {
    b.kind = last_kind;
  }
  b.size = paragraphs;
  write(*mem_, mcb, b);
  merge_free();
  return {segment, 0, 0};
}

void Arena::name(uint16_t segment, std::string_view name) {
  const uint32_t a = linear(static_cast<uint16_t>(segment - 1), 8);
  for (uint32_t i = 0; i < 8; ++i)
    mem_->set_byte(a + i, i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
}

}  // namespace tq::platform::dos
