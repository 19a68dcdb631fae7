/*
 * Adds each motion report to sums that the caller keeps, and spends them on at most one step per
 * call.
 */
#include "common/mouse_steps.h"

namespace tq::common {

MouseStep take_mouse_step(MotionSums& sums, platform::MouseMotion motion, EdgeFlags at) {
  sums.x += motion.dx;
  sums.y += motion.dy;
  const int right = at.last_column ? kEdgeMickeys : kStepMickeys;
  const int left = at.first_column ? -kEdgeMickeys : -kStepMickeys;
  const int down = at.last_row ? kEdgeMickeys : kStepMickeys;
  const int up = at.first_row ? -kEdgeMickeys : -kStepMickeys;
  MouseStep step = MouseStep::none;
  // The comparisons are strict: a sum of exactly 30 waits, 31 steps right, and at the last column
  // 81 is needed.
  if (sums.x > right)
    step = MouseStep::right;
  else if (sums.x < left)
    step = MouseStep::left;
  else if (sums.y > down)
    step = MouseStep::down;
  else if (sums.y < up)
    step = MouseStep::up;
  if (step != MouseStep::none) sums = {};
  return step;
}

}  // namespace tq::common
