// Relative mouse motion turned into whole steps of a highlight: the menu's
// grid and setup's selection grids follow the same rule.
//
// Motion is summed until one direction passes its threshold; that push is
// used up (both sums back to 0) whether or not the screen can make the move.
// At an edge the threshold is higher, so that a hand resting against the
// edge does not keep pushing.
#pragma once

#include "platform/mouse.h"

namespace tq::common {

// Mickeys that make one step, and one step away from an edge.
inline constexpr int kStepMickeys = 30;
inline constexpr int kEdgeMickeys = 80;

enum class MouseStep { none, right, left, down, up };

// Where the highlight stands among the positions it may take.
struct EdgeFlags {
  bool last_column = false;
  bool first_column = false;
  bool last_row = false;
  bool first_row = false;
};

// Mickeys not yet turned into steps; they persist between calls.
struct MotionSums {
  int x = 0;
  int y = 0;
};

// Adds the motion to the sums, then tests right, left, down and up in that
// order against their thresholds: the first that passes empties both sums
// and is the answer; none passing leaves the sums as they are.
MouseStep take_mouse_step(MotionSums& sums, platform::MouseMotion motion, EdgeFlags at);

}  // namespace tq::common
