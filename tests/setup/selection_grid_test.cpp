// The selection grid: its moves at every edge, the mouse's thresholds and
// clicks, the highlight styles, and its ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/setup_program.h"
#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

// A picker-like grid: a box (5,2)-(75,18) framed, so its interior is
// (6,3)-(74,17); cells at columns 7, 24, 41, 58 by rows 4 to 14.
constexpr GridLayout kCells{.first_column = 2,
                            .first_row = 2,
                            .last_column = 54,
                            .last_row = 13,
                            .row_step = 2,
                            .column_step = 17,
                            .bar_width = 17,
                            .highlight_style = 0};

struct GridRun {
  std::optional<common::CellPosition> chosen;
  std::optional<int> transition;
  bool ran_out = false;
};

// The mouse as start-up finds it.
void attach_mouse(SetupProgram& s) {
  s.state().mouse_present = s.screen().mouse_reset();
}

GridRun run_grid_in(SetupRig& r, const GridLayout& layout,
                    std::optional<common::CellPosition> start = std::nullopt) {
  GridRun out;
  out.ran_out = r.run_piece([&](SetupProgram& s) {
    attach_mouse(s);
    s.fill_background();
    s.open_box(5, 2, 75, 18, 0x1F);
    s.screen().draw_frame(5, 2, 75, 18, 0x1E, 1);
    s.state().grid.return_position = start;
    out.chosen = s.run_grid(layout);
  });
  out.transition = r.transition;
  return out;
}

TEST(SelectionGrid, MovesStopAtEveryEdge) {
  struct Case {
    common::CellPosition start;
    std::vector<std::string_view> keys;
    common::CellPosition end;
  };
  const Case cases[] = {
      {{7, 4}, {"Up"}, {7, 4}},
      {{7, 4}, {"Left"}, {7, 4}},
      {{7, 4}, {"Down", "Right"}, {24, 6}},
      {{58, 14}, {"Down"}, {58, 14}},
      {{58, 14}, {"Right"}, {58, 14}},
      {{58, 14}, {"Up", "Left", "Left", "Left", "Left"}, {7, 12}},
      {{7, 4}, {"Down", "Down", "Down", "Down", "Down", "Down", "Down"}, {7, 14}},
      {{7, 4}, {"Right", "Right", "Right", "Right"}, {58, 4}},
  };
  for (const Case& c : cases) {
    SetupRig r;
    r.host.keys({});
    for (auto k : c.keys) r.host.press(k);
    r.host.press("Enter");
    const GridRun g = run_grid_in(r, kCells, c.start);
    ASSERT_TRUE(g.chosen) << r.dump();
    EXPECT_EQ(*g.chosen, c.end) << c.keys.size() << " keys from " << c.start.column << ","
                                << c.start.row;
  }
}

TEST(SelectionGrid, ColumnEdgesOfTheBoxAreStrictRowEdgesAreNot) {
  // A layout that allows every cell of the interior (6,3)-(74,17).
  const GridLayout whole{.first_column = 1,
                         .first_row = 1,
                         .last_column = 69,
                         .last_row = 15,
                         .row_step = 1,
                         .column_step = 1,
                         .bar_width = 1,
                         .highlight_style = 0};
  struct Case {
    common::CellPosition start;
    const char* key;
    common::CellPosition end;
  };
  const Case cases[] = {
      {{7, 3}, "Left", {7, 3}},     // column 6 is the box's left edge: refused
      {{73, 3}, "Right", {73, 3}},  // column 74 the right edge: refused
      {{7, 4}, "Up", {7, 3}},       // row 3, the top edge itself, is allowed
      {{7, 16}, "Down", {7, 17}},   // and so is the bottom row 17
  };
  for (const Case& c : cases) {
    SetupRig r;
    r.host.keys({c.key, "Enter"});
    const GridRun g = run_grid_in(r, whole, c.start);
    ASSERT_TRUE(g.chosen);
    EXPECT_EQ(*g.chosen, c.end) << c.key;
  }
}

TEST(SelectionGrid, EscapeAndF9GoToTheMainScreenF10LeavesSetup) {
  for (const char* key : {"Escape", "F9"}) {
    SetupRig r;
    r.host.press(key);
    const GridRun g = run_grid_in(r, kCells);
    EXPECT_EQ(g.transition, kMainScreen) << key;
  }
  SetupRig r;
  r.host.press("F10");
  const GridRun g = run_grid_in(r, kCells);
  EXPECT_EQ(g.transition, kProgramEnd);
  EXPECT_EQ(r.attr_run(1, 1, 80), 0x07);
}

TEST(SelectionGrid, MouseMotionPassesThirtyMickeysOrEightyAtAnEdge) {
  struct Case {
    const char* name;
    common::CellPosition start;
    int dx, dy;
    common::CellPosition end;
    common::MotionSums left_over;
  };
  // One column step is 17 cells across, 8 mickeys a cell.
  const Case cases[] = {
      {"31 right", {7, 4}, 31, 0, {24, 4}, {0, 0}},
      {"30 right is not enough", {7, 4}, 30, 0, {7, 4}, {30, 0}},
      {"31 down", {7, 4}, 0, 31, {7, 6}, {0, 0}},
      {"60 against the last column", {58, 4}, 60, 0, {58, 4}, {60, 0}},
      {"81 against the last column is used up", {58, 4}, 81, 0, {58, 4}, {0, 0}},
      {"60 up on the first row", {24, 4}, 0, -60, {24, 4}, {0, -60}},
      {"31 left from the second column", {24, 4}, -31, 0, {7, 4}, {0, 0}},
  };
  for (const Case& c : cases) {
    SetupRig r;
    r.host.mouse_by(c.dx, c.dy).press("Enter");
    const GridRun g = run_grid_in(r, kCells, c.start);
    ASSERT_TRUE(g.chosen) << c.name;
    EXPECT_EQ(*g.chosen, c.end) << c.name;
    EXPECT_EQ(r.state->grid.motion.x, c.left_over.x) << c.name;
    EXPECT_EQ(r.state->grid.motion.y, c.left_over.y) << c.name;
  }
}

TEST(SelectionGrid, ASinglePressChoosesUnlessDoubleClickIsOn) {
  SetupRig single;
  single.host.mouse_by(31, 0).mouse_buttons(1).pause_ms(20).mouse_buttons(0);
  const GridRun g = run_grid_in(single, kCells);
  ASSERT_TRUE(g.chosen);
  EXPECT_EQ(*g.chosen, (common::CellPosition{24, 4}));

  // Double click on: one press alone waits out its window and chooses
  // nothing; two presses inside the window choose where the bar is at its
  // end, motion during the window still moving it.
  SetupRig one;
  one.host.mouse_buttons(1).pause_ms(20).mouse_buttons(0).pause_ms(1000);
  bool chose = false;
  EXPECT_TRUE(one.run_piece([&](SetupProgram& s) {
    attach_mouse(s);
    s.state().config.double_click = 1;
    s.open_box(5, 2, 75, 18, 0x1F);
    s.screen().draw_frame(5, 2, 75, 18, 0x1E, 1);
    s.run_grid(kCells);
    chose = true;
  }));
  EXPECT_FALSE(chose);

  SetupRig two;
  two.host.mouse_buttons(1).pause_ms(20).mouse_buttons(0).pause_ms(100).mouse_buttons(1)
      .pause_ms(20).mouse_buttons(0).mouse_by(0, 31);
  std::optional<common::CellPosition> chosen;
  two.run_piece([&](SetupProgram& s) {
    attach_mouse(s);
    s.state().config.double_click = 1;
    s.open_box(5, 2, 75, 18, 0x1F);
    s.screen().draw_frame(5, 2, 75, 18, 0x1E, 1);
    chosen = s.run_grid(kCells);
  });
  ASSERT_TRUE(chosen) << two.dump();
  EXPECT_EQ(*chosen, (common::CellPosition{7, 6}));
}

TEST(SelectionGrid, AButtonHeldFromTheLastScreenDoesNotChoose) {
  SetupRig r;
  // Held when the grid starts, then let go and pressed again.
  r.host.pause_ms(500).mouse_by(31, 0).mouse_buttons(0).pause_ms(50).mouse_buttons(1);
  std::optional<common::CellPosition> chosen;
  r.run_piece([&](SetupProgram& s) {
    attach_mouse(s);
    // The press of the screen before, still down.
    r.machine.mouse.feed_buttons(1);
    s.open_box(5, 2, 75, 18, 0x1F);
    s.screen().draw_frame(5, 2, 75, 18, 0x1E, 1);
    chosen = s.run_grid(kCells);
  });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, (common::CellPosition{24, 4}));
}

TEST(SelectionGrid, StyleOneMarkersPutBackTheCharactersAndColoursUnderThem) {
  SetupRig r;
  r.host.keys({"Right"});
  std::vector<std::pair<uint8_t, uint8_t>> before;
  r.run_piece([&](SetupProgram& s) {
    s.open_box(5, 2, 75, 18, 0x1F);
    s.screen().draw_frame(5, 2, 75, 18, 0x1E, 1);
    for (int x = 7; x < 24; ++x) {
      s.screen().put_char(x, 4, static_cast<uint8_t>('a' + x - 7));
      s.screen().put_attr(x, 4, static_cast<uint8_t>(0x10 + x));
    }
    for (int x = 7; x < 24; ++x) before.emplace_back(r.ch(x, 4), r.attr(x, 4));
    GridLayout markers = kCells;
    markers.highlight_style = 1;
    s.run_grid(markers);
  });
  ASSERT_EQ(before.size(), 17u);
  // Markers moved on to the next cell: B0h in 07h at both of its ends.
  EXPECT_EQ(r.ch(24, 4), 0xB0);
  EXPECT_EQ(r.attr(40, 4), 0x07);
  EXPECT_EQ(r.ch(40, 4), 0xB0);
  // The first cell is as it was, characters and colours alike (the style
  // puts the first cell's colour back over all 17).
  EXPECT_EQ(r.ch(7, 4), 'a');
  EXPECT_EQ(r.ch(23, 4), 'a' + 16);
  EXPECT_EQ(r.attr_run(7, 4, 17), 0x10 + 7);
}

}  // namespace
}  // namespace tq::setup::tests
