// The selection grid: the bar (or pair of markers) that every setup screen
// moves over items at regular places inside the current box and chooses
// with Enter or a left click.
#pragma once

#include <cstdint>
#include <optional>

#include "common/mouse_steps.h"
#include "common/text_screen.h"

namespace tq::setup {

// How a screen's items stand in the current box. Columns and rows count
// from the box's own first cell (1, 1).
struct GridLayout {
  int first_column = 1;
  int first_row = 1;
  // The bar may not start beyond this column or go below this row.
  int last_column = 1;
  int last_row = 1;
  int row_step = 1;
  int column_step = 1;
  int bar_width = 1;
  // 0 a bar repainted in the box attribute when it leaves; 1 two end
  // markers that put back what was under them; 2 a bar that puts back the
  // colours it covered.
  int highlight_style = 0;
};

// What the grid keeps from one run to the next.
struct GridState {
  // The bar's first cell; after a run the chosen position.
  common::CellPosition current;
  // Under the bar's first cell before it was drawn (style 2 and 1).
  uint8_t underlying_attr = 0;
  // Under the two markers of style 1.
  uint8_t first_char = 0;
  uint8_t last_char = 0;
  // Where the next run starts instead of its first position; used up by
  // that run.
  std::optional<common::CellPosition> return_position;
  // Mouse motion not yet turned into moves, kept across runs.
  common::MotionSums motion;
};

}  // namespace tq::setup
