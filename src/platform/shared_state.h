// The state of the machine that parent and child programs share.
//
// On DOS a child program writes into the same text buffer its parent drew on,
// and the clock a program sets stays set for the next one. This page holds
// exactly that state. It is plain data so it can live in a memory-mapped file
// that the machine hands to the programs it starts.
#pragma once

#include <array>
#include <cstdint>

namespace tq::platform {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCells = kScreenColumns * kScreenRows;

struct VideoMemory {
  // The B800h segment: for each cell the character byte, then the attribute.
  std::array<uint8_t, kScreenCells * 2> cells{};
  // BIOS cursor: 0-based column and row.
  uint8_t cursor_column = 0;
  uint8_t cursor_row = 0;
  // BIOS cursor shape: start and end scan lines; bit 5 of the start hides it.
  uint8_t cursor_start = 6;
  uint8_t cursor_end = 7;
};

// What the terminal shows, as the last program of ours to draw there left
// it, so that the next one (a child, or the parent after it) draws only the
// cells that differ. Kept by the terminal host.
struct ScreenPicture {
  // Character and attribute of each cell as drawn; a character 0 marks a
  // cell that is not known.
  std::array<uint8_t, kScreenCells * 2> cells{};
  uint8_t known = 0;  // 1: the cells are what the terminal shows
  // The terminal's size when it was drawn.
  uint16_t columns = 0;
  uint16_t rows = 0;
  // How many programs of ours have ended leaving the picture right, and the
  // process the last of them handed the terminal back to (its parent).
  uint32_t handovers = 0;
  int32_t left_for = 0;
  // The lines written on the terminal since a program of ours last drew
  // its screen there (the console's text, our programs' standard error),
  // the newest when there are more: the program that holds the alternate
  // screen writes them again on the user's own screen as it leaves it, so
  // that the last words of a session stay readable.
  std::array<char, 4096> lines{};
  uint16_t lines_length = 0;
};

struct SharedState {
  static constexpr uint32_t kMagic = 0x314D5154;  // "TQM1"
  uint32_t magic = kMagic;
  uint32_t size = sizeof(SharedState);
  VideoMemory video;
  // Milliseconds added to the host's clock; set by the programs' time setting.
  int64_t clock_offset_ms = 0;
  ScreenPicture picture;
};

}  // namespace tq::platform
