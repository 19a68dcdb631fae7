// The chain of memory control blocks as functions 48h-4Ah change it.
#include <gtest/gtest.h>

#include "platform/dos/arena.h"

namespace {

using tq::platform::dos::Arena;
using tq::platform::dos::kMemoryTop;
using tq::platform::dos::linear;
using tq::platform::dos::Memory;

constexpr uint16_t kFirst = 0x0100;
constexpr uint16_t kOwner = 0x0200;
// The size of the single block that spans all memory: the paragraphs from kFirst up to kMemoryTop,
// less one for its own control block.
constexpr uint16_t kAll = kMemoryTop - kFirst - 1;

// The chain as (kind, owner, size) from the first block on.
std::vector<std::tuple<char, uint16_t, uint16_t>> chain(const Memory& m) {
  std::vector<std::tuple<char, uint16_t, uint16_t>> out;
  // The loop ends after the first block whose kind is not 'M', so the closing 'Z' block is in the
  // result too. The next control block lies size + 1 paragraphs on: from 0100h with size 0100h it
  // is at 0201h.
  for (uint16_t at = kFirst;;) {
    const uint32_t a = linear(at, 0);
    out.emplace_back(static_cast<char>(m.byte(a)), m.word(a + 1), m.word(a + 3));
    if (m.byte(a) != 'M') break;
    at = static_cast<uint16_t>(at + m.word(a + 3) + 1);
  }
  return out;
}

TEST(ArenaTest, AllocationsSplitTheFreeBlockAndReleasesJoinItAgain) {
  Memory m;
  Arena arena(m, kFirst);
  const auto a = arena.allocate(0x100, kOwner);
  const auto b = arena.allocate(0x200, kOwner);
  ASSERT_EQ(a.error, 0);
  ASSERT_EQ(b.error, 0);
  EXPECT_EQ(a.segment, kFirst + 1);
  EXPECT_EQ(b.segment, kFirst + 1 + 0x100 + 1);
  using E = std::tuple<char, uint16_t, uint16_t>;
  // The free rest has lost 0100h + 0200h and one control block for each allocation, 0302h
  // paragraphs in all.
  EXPECT_EQ(chain(m), (std::vector<E>{{'M', kOwner, 0x100}, {'M', kOwner, 0x200}, {'Z', 0, kAll - 0x302}}));
  EXPECT_EQ(arena.release(a.segment), 0);
  // While b is owned it keeps a's free block apart from the rest; its release has to join the free
  // blocks on both sides of it.
  EXPECT_EQ(arena.release(b.segment), 0);
  EXPECT_EQ(chain(m), (std::vector<E>{{'Z', 0, kAll}}));
  EXPECT_EQ(arena.release(0x5000), 9) << "not a block";
}

TEST(ArenaTest, TooBigARequestTellsTheLargestFreeBlock) {
  Memory m;
  Arena arena(m, kFirst);
  const auto all = arena.allocate(0xFFFF, kOwner);
  EXPECT_EQ(all.error, 8);
  EXPECT_EQ(all.largest, kAll);
}

TEST(ArenaTest, ResizeGrowsIntoTheFreeBlockAfterAndShrinksBack) {
  Memory m;
  Arena arena(m, kFirst);
  const auto a = arena.allocate(0x100, kOwner);
  const auto b = arena.allocate(0x100, kOwner);
  ASSERT_EQ(arena.release(b.segment), 0);
  EXPECT_EQ(arena.resize(a.segment, 0x180).error, 0);
  using E = std::tuple<char, uint16_t, uint16_t>;
  EXPECT_EQ(chain(m), (std::vector<E>{{'M', kOwner, 0x180}, {'Z', 0, kAll - 0x181}}));
  const auto too_far = arena.resize(a.segment, 0xFFFF);
  EXPECT_EQ(too_far.error, 8);
  // The most a can have is its own 0180h, the control block behind it and the free kAll - 0181h,
  // which add up to kAll.
  EXPECT_EQ(too_far.largest, kAll);
  EXPECT_EQ(arena.resize(a.segment, 0x10).error, 0);
  EXPECT_EQ(chain(m), (std::vector<E>{{'M', kOwner, 0x10}, {'Z', 0, kAll - 0x11}}));
}

}  // namespace
