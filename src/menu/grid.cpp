/*
 * Maps a screen cell to its table slot and back from one rule table: grid_slot computes the slot,
 * and slot_position searches for the cell that gives it, so the two cannot disagree.
 */
#include "menu/grid.h"

#include <algorithm>

#include "formats/menu_entry.h"

namespace tq::menu {

namespace {

// slot = column * per_column + row * per_row, column 0..3 and row 0..5.
struct DirectionRule {
  int per_column;
  int per_row;
};

// Direction 0 fills the grid down each column, direction 1 along each row.
constexpr std::array<DirectionRule, 2> kDirectionRules{{{6, 1}, {1, 4}}};

const DirectionRule* rule_of(int direction) {
  if (direction < 0 || direction >= static_cast<int>(kDirectionRules.size())) return nullptr;
  return &kDirectionRules[static_cast<size_t>(direction)];
}

template <size_t N>
std::optional<int> index_of(const std::array<int, N>& values, int v) {
  const auto it = std::find(values.begin(), values.end(), v);
  if (it == values.end()) return std::nullopt;
  return static_cast<int>(it - values.begin());
}

}  // namespace

std::optional<int> grid_slot(GridPosition p, int direction) {
  // Tested before the direction, so the special slot is found even with an unknown direction such
  // as 255.
  if (p == kSpecialPosition) return formats::kSpecialSlot;
  const DirectionRule* rule = rule_of(direction);
  const auto column = index_of(kGridColumns, p.x);
  const auto row = index_of(kGridRows, p.y);
  if (!rule || !column || !row) return std::nullopt;
  // Cell (23, 9) is column 1, row 2: slot 1 * 6 + 2 * 1 = 8 in direction 0, 1 * 1 + 2 * 4 = 9 in
  // direction 1.
  return *column * rule->per_column + *row * rule->per_row;
}

std::optional<GridPosition> slot_position(int slot, int direction) {
  const DirectionRule* rule = rule_of(direction);
  // Slot 24 ends here too, as it has no cell on the grid.
  if (!rule || slot < 0 || slot >= formats::kGridSlots) return std::nullopt;
  for (int x : kGridColumns)
    for (int y : kGridRows)
      if (grid_slot({x, y}, direction) == slot) return GridPosition{x, y};
  return std::nullopt;
}

}  // namespace tq::menu
