// The screen as the terminal should show it: the video memory's cells, the
// mouse pointer and the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/shared_state.h"
#include "platform/video.h"

namespace tq::platform::terminal {

struct Cell {
  uint8_t ch = 0;
  uint8_t attr = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct CellPosition {
  int column = 1;  // 1..80
  int row = 1;     // 1..25
};

struct ScreenImage {
  std::array<Cell, kScreenCells> cells{};  // row by row from the top-left
  CursorShape cursor = CursorShape::none;
  int cursor_column = 1;  // 1-based
  int cursor_row = 1;

  Cell& at(int column, int row) { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
  const Cell& at(int column, int row) const {
    return cells[(row - 1) * kScreenColumns + (column - 1)];
  }
};

// The mouse driver's text pointer keeps the character and inverts both
// colours of the cell under it (intensity and blink stay).
inline constexpr uint8_t kPointerInversion = 0x77;

// The video memory as it is now, with the pointer drawn on the cell it
// names (none when the pointer is hidden or off the screen).
ScreenImage screen_image(const Video& video, std::optional<CellPosition> pointer);

}  // namespace tq::platform::terminal
