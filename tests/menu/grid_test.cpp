/*
 * Checks grid_slot and slot_position against one table, converting 24 screen positions to slots
 * and back in both directions. A second test tries the special position and the inputs that have
 * no answer.
 */
#include "menu/grid.h"

#include <gtest/gtest.h>

namespace tq::menu {
namespace {

TEST(Grid, SlotsOfBothDirections) {
  // Rows of the screen, slots for direction 0 and 1 at x = 6, 23, 40, 57.
  struct Row {
    int y;
    std::array<int, 4> top_to_bottom, left_to_right;
  };
  // Direction 0 adds 1 per row and 6 per column, direction 1 adds 4 per row and 1 per column: x
  // 23, y 7 is slot 7 or slot 5.
  const Row rows[] = {
      {5, {0, 6, 12, 18}, {0, 1, 2, 3}},       {7, {1, 7, 13, 19}, {4, 5, 6, 7}},
      {9, {2, 8, 14, 20}, {8, 9, 10, 11}},     {11, {3, 9, 15, 21}, {12, 13, 14, 15}},
      {13, {4, 10, 16, 22}, {16, 17, 18, 19}}, {15, {5, 11, 17, 23}, {20, 21, 22, 23}},
  };
  for (const Row& row : rows) {
    for (size_t c = 0; c < 4; ++c) {
      const GridPosition p{kGridColumns[c], row.y};
      SCOPED_TRACE(testing::Message() << "x " << p.x << " y " << p.y);
      EXPECT_EQ(grid_slot(p, 0), row.top_to_bottom[c]);
      EXPECT_EQ(grid_slot(p, 1), row.left_to_right[c]);
      EXPECT_EQ(slot_position(row.top_to_bottom[c], 0), p);
      EXPECT_EQ(slot_position(row.left_to_right[c], 1), p);
    }
  }
}

TEST(Grid, SpecialPositionOffGridAndOtherDirections) {
  EXPECT_EQ(grid_slot(kSpecialPosition, 0), 24);
  EXPECT_EQ(grid_slot(kSpecialPosition, 7), 24);
  EXPECT_FALSE(grid_slot({7, 5}, 0));
  EXPECT_FALSE(grid_slot({6, 6}, 1));
  EXPECT_FALSE(grid_slot({6, 5}, 7));
  EXPECT_FALSE(slot_position(0, 2));
  // Slot 24 does not convert back, although grid_slot gives it for the special position.
  EXPECT_FALSE(slot_position(24, 0));
  EXPECT_FALSE(slot_position(-1, 0));
}

}  // namespace
}  // namespace tq::menu
