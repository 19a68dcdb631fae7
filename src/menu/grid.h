// The grid of a menu: where the 24 titles stand on the screen and which
// MenuTable slot each grid position shows in either menu direction.
//
// A grid position is the screen cell of a title's first character. The
// position (0, 0) stands for the special slot that F3 starts.
#pragma once

#include <array>
#include <optional>

namespace tq::menu {

struct GridPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(const GridPosition&, const GridPosition&) = default;
};

inline constexpr std::array<int, 4> kGridColumns{6, 23, 40, 57};
inline constexpr std::array<int, 6> kGridRows{5, 7, 9, 11, 13, 15};
inline constexpr int kGridColumnStep = 17;
inline constexpr int kGridRowStep = 2;
inline constexpr GridPosition kFirstPosition{6, 5};
inline constexpr GridPosition kSpecialPosition{0, 0};

// The cells a title covers, and so the highlight.
inline constexpr int kTitleCells = 17;

// The slot shown at a grid position: slot 24 for the special position;
// nothing for a cell off the grid or for a menu direction other than 0 (top
// to bottom) and 1 (left to right), which show no entries at all.
std::optional<int> grid_slot(GridPosition p, int direction);

// Where slot 0..23 stands for a menu direction; nothing for another slot or
// direction.
std::optional<GridPosition> slot_position(int slot, int direction);

}  // namespace tq::menu
