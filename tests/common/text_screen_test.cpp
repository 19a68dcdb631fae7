/*
 * Checks the drawing toolkit by reading back the cells, cursor and console state of a simulated
 * machine. Three toolkits, for the menu, setup and browser, draw on the same screen, so a test can
 * compare how they treat the same box, frame or save slot. Coordinates count from 1, and a
 * rectangle includes its right column and bottom row. Keys and mouse events are scripted on the
 * host side and reach the program as it reads or waits, so the mouse tests wait once before they
 * look.
 */
#include "common/text_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/sim/sim_rig.h"

namespace tq::common {
namespace {

using platform::CursorShape;
using platform::sim::SimRig;

// Every cell a different character and attribute, so a misplaced cell shows.
void paint_distinct(TextScreen& s) {
  // Both values wrap at 256. A character alone can repeat, as 31 does at (4,1) and (1,8), but the
  // attributes there are 15 and 89, so the pair still identifies the cell.
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) {
      s.put_char(x, y, static_cast<uint8_t>(x * 7 + y * 3));
      s.put_attr(x, y, static_cast<uint8_t>(x + y * 11));
    }
}

class ToolkitTest : public ::testing::Test {
 protected:
  SimRig rig;
  // The three screens work on one machine and need rig to be built first. They differ in the
  // variant they are given.
  TextScreen menu{rig.machine, kMenuToolkit};
  TextScreen setup{rig.machine, kSetupToolkit};
  TextScreen browse{rig.machine, kBrowseToolkit};
  platform::Video& video = rig.machine.video;

  // Gives each test a blank screen of spaces in 0x07, which the checks for untouched cells rely
  // on.
  void SetUp() override { menu.reset_video_mode(); }
};

TEST_F(ToolkitTest, OpenBoxBlanksWithCharacterZeroAndBecomesTheCurrentBox) {
  menu.open_box(10, 5, 20, 8, 0x1F);
  // Corners and a middle cell prove that the rectangle includes its edges; the next loop takes the
  // cells just outside.
  for (auto [x, y] : {std::pair{10, 5}, {20, 5}, {15, 6}, {10, 8}, {20, 8}}) {
    EXPECT_EQ(menu.get_char(x, y), 0) << x << "," << y << "\n" << rig.dump(4, 9);
    EXPECT_EQ(menu.get_attr(x, y), 0x1F) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{9, 5}, {21, 5}, {10, 4}, {10, 9}}) {
    EXPECT_EQ(menu.get_char(x, y), ' ') << "outside the box " << x << "," << y;
    EXPECT_EQ(menu.get_attr(x, y), 0x07);
  }
  EXPECT_EQ(menu.current_box(), (Box{10, 5, 20, 8, 0x1F}));
  // Opening a box also sets the console's attribute, so text written afterwards takes the box's
  // colour.
  EXPECT_EQ(rig.machine.console.text_attr(), 0x1F);
}

TEST_F(ToolkitTest, PutCharAndPutAttrChangeOnlyTheirHalfOfTheCell) {
  // The writes alternate, so a character write that reset the attribute, or an attribute write
  // that reset the character, would be seen.
  menu.put_attr(3, 3, 0x4F);
  menu.put_char(3, 3, 'x');
  menu.put_attr(3, 3, 0x1E);
  EXPECT_EQ(menu.get_char(3, 3), 'x');
  menu.put_char(3, 3, 'y');
  EXPECT_EQ(menu.get_attr(3, 3), 0x1E);
}

struct FrameStyleCase {
  int style;
  uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};

TEST_F(ToolkitTest, FrameOnTheMenuBoxRectangleDrawsTheEdgesOnly) {
  const FrameStyleCase cases[] = {{1, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
                                  {2, 0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << c.style);
    // Opened again for each style, which blanks the interior to character 0 and removes the frame
    // of the style before.
    menu.open_box(5, 4, 75, 21, 0x1F);
    menu.draw_frame(5, 4, 75, 21, 0x1E, c.style);
    EXPECT_EQ(menu.get_char(5, 4), c.top_left) << rig.dump(3, 22);
    EXPECT_EQ(menu.get_char(75, 4), c.top_right);
    EXPECT_EQ(menu.get_char(5, 21), c.bottom_left);
    EXPECT_EQ(menu.get_char(75, 21), c.bottom_right);
    // The corners at columns 5 and 75 are checked above, so the edge loops leave them out.
    for (int x = 6; x <= 74; ++x) {
      ASSERT_EQ(menu.get_char(x, 4), c.horizontal) << x;
      ASSERT_EQ(menu.get_char(x, 21), c.horizontal) << x;
      ASSERT_EQ(menu.get_attr(x, 21), 0x1E) << x;
    }
    for (int y = 5; y <= 20; ++y) {
      ASSERT_EQ(menu.get_char(5, y), c.vertical) << y;
      ASSERT_EQ(menu.get_char(75, y), c.vertical) << y;
      ASSERT_EQ(menu.get_attr(5, y), 0x1E) << y;
      for (int x = 6; x <= 74; ++x) ASSERT_EQ(menu.get_char(x, y), 0) << "interior untouched";
    }
    EXPECT_EQ(menu.get_attr(75, 21), 0x1E);
    EXPECT_EQ(menu.get_char(4, 4), ' ');
    EXPECT_EQ(menu.get_char(76, 21), ' ');
  }
}

TEST_F(ToolkitTest, FrameStylesOtherThanOneAndTwoDrawNothing) {
  for (int style : {0, 3, -1, 255}) {
    paint_distinct(setup);
    const auto before = rig.state.video.cells;
    setup.open_box(10, 5, 30, 15, 0x1F);
    const auto boxed = rig.state.video.cells;
    setup.draw_frame(10, 5, 30, 15, 0x1E, style);
    EXPECT_EQ(rig.state.video.cells, boxed) << "style " << style;
    // Makes sure that opening the box did change the screen, so the comparison with `boxed` is
    // made against a real drawing.
    EXPECT_NE(boxed, before);
    // Setup narrows its box after a frame, so an unchanged box shows that an unknown style skips
    // this step too.
    EXPECT_EQ(setup.current_box(), (Box{10, 5, 30, 15, 0x1F})) << "no narrowing without a frame";
  }
}

// The corners are written after the edges, in the order top-left,
// bottom-left, top-right, bottom-right: where a frame is one cell wide or
// high, the later corner is the one that shows.
TEST_F(ToolkitTest, CornersAreWrittenLastInTheirOrder) {
  // `cells` pairs a position with the character that must show there after all four corners are
  // written.
  struct Case {
    int left, top, right, bottom;
    std::vector<std::pair<std::pair<int, int>, uint8_t>> cells;
  };
  // On one cell all four corners fall together and the last, bottom-right 0xD9, shows. On one row
  // bottom-left covers top-left, giving 0xC0 at the left end; on one column top-right covers
  // top-left, giving 0xBF at the top. With two rows and two columns nothing overlaps.
  const Case cases[] = {
      {20, 10, 20, 10, {{{20, 10}, 0xD9}}},                                      // one cell
      {20, 10, 24, 10, {{{20, 10}, 0xC0}, {{22, 10}, 0xC4}, {{24, 10}, 0xD9}}},  // one row
      {20, 10, 20, 13, {{{20, 10}, 0xBF}, {{20, 11}, 0xB3}, {{20, 13}, 0xD9}}},  // one column
      {20, 10, 21, 11, {{{20, 10}, 0xDA}, {{21, 10}, 0xBF}, {{20, 11}, 0xC0}, {{21, 11}, 0xD9}}},
  };
  for (const auto& c : cases) {
    menu.reset_video_mode();
    menu.draw_frame(c.left, c.top, c.right, c.bottom, 0x1E, 1);
    for (const auto& [cell, ch] : c.cells)
      EXPECT_EQ(menu.get_char(cell.first, cell.second), ch)
          << "frame " << c.left << "," << c.top << "-" << c.right << "," << c.bottom << " cell "
          << cell.first << "," << cell.second;
  }
}

// A frame of style 1 or 2 takes one cell off each side of the current box, wherever the frame
// itself is drawn. Two frames turn 10,5-30,15 into 11,6-29,14 and then 12,7-28,13.
TEST_F(ToolkitTest, SetupAndBrowserFramesNarrowTheCurrentBoxTheMenuFrameDoesNot) {
  struct Case {
    const char* what;
    TextScreen* screen;
    std::vector<std::pair<int, int>> frames;  // {style, 0 = on the box, 1 = elsewhere}
    Box expected;
  };
  const Case cases[] = {
      {"menu, style 2", &menu, {{2, 0}}, {10, 5, 30, 15, 0x1F}},
      {"setup, style 1", &setup, {{1, 0}}, {11, 6, 29, 14, 0x1F}},
      {"browser, style 2", &browse, {{2, 0}}, {11, 6, 29, 14, 0x1F}},
      {"setup, frame elsewhere", &setup, {{2, 1}}, {11, 6, 29, 14, 0x1F}},
      {"setup, two frames", &setup, {{1, 0}, {2, 1}}, {12, 7, 28, 13, 0x1F}},
      {"setup, style 0", &setup, {{0, 0}}, {10, 5, 30, 15, 0x1F}},
  };
  for (const auto& c : cases) {
    // Sets the box back to its full size, since the setup rows share one TextScreen and would
    // otherwise go on narrowing it.
    c.screen->open_box(10, 5, 30, 15, 0x1F);
    for (auto [style, elsewhere] : c.frames) {
      if (elsewhere)
        c.screen->draw_frame(40, 1, 50, 3, 0x1E, style);
      else
        c.screen->draw_frame(10, 5, 30, 15, 0x1E, style);
    }
    EXPECT_EQ(c.screen->current_box(), c.expected) << c.what;
  }
}

// Position (1,1) is the first cell of the box, so the offsets are one less than the arguments. The
// menu counts from 5,4 whatever box is open: (3,2) gives 7,5. Setup counts from the box as
// narrowed by its frame: with 21,11 as its corner, (4,3) gives 24,13.
TEST_F(ToolkitTest, GotoInBoxCountsFromTheFixedMenuBoxOrTheCurrentBox) {
  menu.open_box(20, 10, 40, 12, 0x1F);
  menu.goto_in_box(1, 1);
  EXPECT_EQ(video.cursor_x(), 5);
  EXPECT_EQ(video.cursor_y(), 4);
  menu.goto_in_box(3, 2);
  EXPECT_EQ(video.cursor_x(), 7);
  EXPECT_EQ(video.cursor_y(), 5);

  setup.open_box(20, 10, 40, 14, 0x1F);
  setup.draw_frame(20, 10, 40, 14, 0x1E, 1);
  setup.goto_in_box(1, 1);
  EXPECT_EQ(video.cursor_x(), 21);
  EXPECT_EQ(video.cursor_y(), 11);
  setup.goto_in_box(4, 3);
  EXPECT_EQ(video.cursor_x(), 24);
  EXPECT_EQ(video.cursor_y(), 13);
}

TEST_F(ToolkitTest, RestoreGivesBackEveryCellOfTheSavedArea) {
  paint_distinct(setup);
  const auto before = rig.state.video.cells;
  setup.save_area(3, 2, 12, 6, 9);
  EXPECT_TRUE(setup.slot_in_use(9));
  // Draws over the whole screen, so the saved cells can come back only from the slot.
  setup.open_box(1, 1, 80, 25, 0x4F);
  setup.draw_frame(1, 1, 80, 25, 0x4E, 2);
  setup.restore_area(3, 2, 12, 6, 9);
  EXPECT_FALSE(setup.slot_in_use(9));
  for (int y = 2; y <= 6; ++y)
    for (int x = 3; x <= 12; ++x) {
      // The cells lie row by row, two bytes each, character first and attribute second. Cell (3,2)
      // is at ((1 * 80) + 2) * 2 = 164.
      const size_t at = static_cast<size_t>(((y - 1) * 80 + (x - 1)) * 2);
      ASSERT_EQ(video.char_at(x, y), before[at]) << x << "," << y << "\n" << rig.dump(1, 7);
      ASSERT_EQ(video.attr_at(x, y), before[at + 1]) << x << "," << y;
    }
  EXPECT_EQ(video.char_at(13, 2), 0) << "outside the area the drawing stays";
  EXPECT_EQ(video.attr_at(2, 6), 0x4F);

  // The slot is empty now: restoring it again puts nothing back.
  setup.open_box(1, 1, 80, 25, 0x4F);
  // The first restore emptied the slot, so the blank box just drawn must stay.
  setup.restore_area(3, 2, 12, 6, 9);
  EXPECT_EQ(video.char_at(3, 2), 0);
}

TEST_F(ToolkitTest, SavingIntoAFullSlotReplacesTheOldArea) {
  // Each step has its own colour: getting back 0x11 would mean that the first save was kept, 0x33
  // that nothing was restored.
  menu.open_box(1, 1, 80, 25, 0x11);
  menu.save_area(1, 1, 80, 25, 2);
  menu.open_box(1, 1, 80, 25, 0x22);
  menu.save_area(1, 1, 80, 25, 2);
  menu.open_box(1, 1, 80, 25, 0x33);
  menu.restore_area(1, 1, 80, 25, 2);
  EXPECT_EQ(menu.get_attr(1, 1), 0x22);
  EXPECT_EQ(menu.get_attr(80, 25), 0x22);
}

TEST_F(ToolkitTest, EachProgramHasItsOwnSlotsAndOthersDoNothing) {
  // The number is the last valid slot: 3 for the menu, 9 for setup and 2 for the browser, counting
  // from 0.
  const std::pair<TextScreen*, int> programs[] = {{&menu, 3}, {&setup, 9}, {&browse, 2}};
  for (auto [screen, last] : programs) {
    for (int slot : {0, last}) {
      screen->save_area(1, 1, 4, 4, slot);
      EXPECT_TRUE(screen->slot_in_use(slot)) << slot;
    }
    // Numbers just outside the range and far beyond it are ignored both on saving and on
    // restoring, and never count as in use.
    for (int slot : {-1, last + 1, 1000}) {
      screen->save_area(1, 1, 4, 4, slot);
      EXPECT_FALSE(screen->slot_in_use(slot)) << slot;
      screen->restore_area(1, 1, 4, 4, slot);  // must not crash
    }
  }
}

TEST_F(ToolkitTest, AnAreaReachingOffTheScreenKeepsOnlyItsCellsOnTheScreen) {
  paint_distinct(menu);
  const auto before = rig.state.video.cells;
  // Only columns 75 to 80 and rows 20 to 25 of this area are on the screen. The restore is given
  // the same oversized rectangle and must cut it in the same way.
  menu.save_area(75, 20, 200, 90, 0);
  menu.save_area(30, 10, 20, 5, 1);  // an empty rectangle
  menu.open_box(1, 1, 80, 25, 0x4F);
  menu.restore_area(75, 20, 200, 90, 0);
  menu.restore_area(30, 10, 20, 5, 1);
  // The last two bytes of the cells belong to (80,25), so size - 2 is its character. The attribute
  // of (75,20) lies at ((19 * 80) + 74) * 2 + 1 = 3189.
  EXPECT_EQ(video.char_at(80, 25), before[before.size() - 2]);
  EXPECT_EQ(video.attr_at(75, 20), before[((19 * 80) + 74) * 2 + 1]);
  EXPECT_EQ(video.char_at(74, 20), 0);
}

// Which texture and colour each background type paints where. T1/T2 are
// texture 1 and 2, C1/C2 colour 1 and 2; only type 1 crosses them.
TEST_F(ToolkitTest, TexturePatternsPairTexturesAndColours) {
  constexpr uint8_t kT1 = 0xB0, kT2 = 0xB2, kC1 = 0x12, kC2 = 0x34;
  using Cell = std::pair<uint8_t, uint8_t>;
  const Cell t1c1{kT1, kC1}, t2c2{kT2, kC2}, t2c1{kT2, kC1}, t1c2{kT1, kC2};
  struct Sample {
    int x, y;
    Cell cell;
  };
  struct Case {
    int type;
    Cell pair_a, pair_b;  // the only two pairs that appear, both of them
    std::vector<Sample> samples;
  };
  // The checks are two columns wide and one row high: columns 1 and 2 match, 3 and 4 have the
  // other pair, and the next row swaps them. Types 4 and 9 share this pattern.
  const std::vector<Sample> two_column_checks{{1, 1, t2c2}, {2, 1, t2c2},  {3, 1, t1c1},
                                              {4, 1, t1c1}, {1, 2, t1c1},  {3, 2, t2c2},
                                              {4, 2, t2c2}, {80, 25, t1c1}};
  // In the samples type 1 changes by column, type 2 with each step across or down, and type 3 by
  // row. In type 2, (1,1) and (2,2) are alike while (2,1) and (1,2) have the other pair.
  const Case cases[] = {
      {1, t2c1, t1c2, {{1, 1, t2c1}, {2, 1, t1c2}, {1, 25, t2c1}, {80, 7, t1c2}, {79, 8, t2c1}}},
      {2, t1c1, t2c2, {{1, 1, t2c2}, {2, 1, t1c1}, {2, 2, t2c2}, {1, 2, t1c1}, {80, 25, t1c1}}},
      {3, t1c1, t2c2, {{1, 1, t1c1}, {80, 1, t1c1}, {1, 2, t2c2}, {37, 24, t2c2}, {80, 25, t1c1}}},
      {4, t1c1, t2c2, two_column_checks},
      {9, t1c1, t2c2, two_column_checks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type);
    menu.reset_video_mode();
    menu.texture_fill(c.type, kC1, kC2, kT1, kT2);
    std::map<Cell, int> seen;
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) ++seen[{video.char_at(x, y), video.attr_at(x, y)}];
    // The size has to be checked before the lookups below, because operator[] on a map adds a
    // missing key and would change the count.
    EXPECT_EQ(seen.size(), 2u) << rig.dump(1, 3);
    EXPECT_GT(seen[c.pair_a], 0);
    EXPECT_GT(seen[c.pair_b], 0);
    for (const auto& s : c.samples)
      EXPECT_EQ((Cell{video.char_at(s.x, s.y), video.attr_at(s.x, s.y)}), s.cell)
          << "cell " << s.x << "," << s.y << "\n"
          << rig.dump(s.y, s.y);
  }
}

TEST_F(ToolkitTest, TextureFillLeavesCursorAndBoxAndTypeZeroDrawsNothing) {
  setup.open_box(10, 5, 30, 15, 0x1F);
  video.set_cursor(33, 9);
  const auto before = rig.state.video.cells;
  // Type 0 leaves the cells alone, while type 4 after it does paint; the cursor and the current
  // box must survive that as well.
  setup.texture_fill(0, 0x12, 0x34, 0xB0, 0xB2);
  EXPECT_EQ(rig.state.video.cells, before);
  setup.texture_fill(4, 0x12, 0x34, 0xB0, 0xB2);
  EXPECT_EQ(video.cursor_x(), 33);
  EXPECT_EQ(video.cursor_y(), 9);
  EXPECT_EQ(setup.current_box(), (Box{10, 5, 30, 15, 0x1F}));
}

TEST_F(ToolkitTest, ClearScreenBlanksEveryCellAndLeavesTheCursor) {
  paint_distinct(menu);
  video.set_cursor(17, 12);
  // Clearing writes spaces, unlike open_box, which blanks with character 0.
  menu.clear_screen(0x1E);
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) {
      ASSERT_EQ(video.char_at(x, y), ' ') << x << "," << y;
      ASSERT_EQ(video.attr_at(x, y), 0x1E) << x << "," << y;
    }
  EXPECT_EQ(video.cursor_x(), 17);
  EXPECT_EQ(video.cursor_y(), 12);
}

TEST_F(ToolkitTest, ResetVideoModeGivesTheFullScreenConsoleInLightGrey) {
  paint_distinct(menu);
  // Shrinks the console's window and changes its colour first, so the checks show that the reset
  // undoes both, not just that it clears the cells.
  rig.machine.console.window(10, 10, 20, 20);
  rig.machine.console.set_text_attr(0x4F);
  menu.reset_video_mode();
  EXPECT_EQ(video.char_at(40, 12), ' ');
  EXPECT_EQ(video.attr_at(40, 12), 0x07);
  EXPECT_EQ(rig.machine.console.window_left(), 1);
  EXPECT_EQ(rig.machine.console.window_bottom(), 25);
  EXPECT_EQ(rig.machine.console.text_attr(), 0x07);
}

TEST_F(ToolkitTest, CursorOffAndOnKeepTheShape) {
  for (CursorShape shape : {CursorShape::normal, CursorShape::solid}) {
    rig.machine.console.set_cursor_type(shape);
    const uint8_t start = video.cursor_start(), end = video.cursor_end();
    menu.cursor_off();
    EXPECT_EQ(video.visible_shape(), CursorShape::none);
    // A second cursor_off finds the cursor hidden already. It must not remember that state as the
    // shape to bring back, or cursor_on would show nothing.
    menu.cursor_off();
    menu.cursor_on();
    EXPECT_EQ(video.cursor_start(), start) << "one cursor_on after two cursor_off shows it";
    EXPECT_EQ(video.cursor_end(), end);
    EXPECT_EQ(video.visible_shape(), shape);
  }
}

TEST_F(ToolkitTest, ScrollingAWindowMovesItsRowsAndBlanksTheFreedOne) {
  menu.put_char(31, 4, 'A');
  menu.put_char(31, 5, 'B');
  menu.put_char(30, 5, 'L');
  // Row 5 moves up to row 4, so 'B' replaces 'A', and row 21 is freed and filled with spaces in
  // 0x17. The 'L' in column 30 lies just left of the window.
  menu.scroll_window_up(31, 4, 48, 21, 1, 0x17);
  EXPECT_EQ(menu.get_char(31, 4), 'B');
  EXPECT_EQ(menu.get_char(31, 21), ' ');
  EXPECT_EQ(menu.get_attr(48, 21), 0x17);
  EXPECT_EQ(menu.get_char(30, 5), 'L') << "columns outside the window stay";
  // Scrolling back returns 'B' to row 5 but not 'A', which was lost at the top; row 4 is now the
  // freed one.
  menu.scroll_window_down(31, 4, 48, 21, 1, 0x17);
  EXPECT_EQ(menu.get_char(31, 5), 'B');
  EXPECT_EQ(menu.get_attr(31, 4), 0x17);
}

// A key without a character gives 256 plus its scan code, so F1 with scan code 59 gives 315 and
// Insert with 82 gives 338. Keys with a character give its plain code.
TEST_F(ToolkitTest, ReadKeyGivesCharacterCodesAndExtendedCodes) {
  const std::pair<const char*, int> cases[] = {{"F1", 315},     {"F10", 324},   {"Ctrl-F5", 354},
                                               {"Enter", 13},   {"Escape", 27}, {"Space", 32},
                                               {"Insert", 338}, {"a", 'a'}};
  for (auto [name, code] : cases) rig.host.press(name);
  for (auto [name, code] : cases) EXPECT_EQ(menu.read_key(), code) << name;
}

TEST_F(ToolkitTest, FlushKeysDropsWhatWasTypedAhead) {
  // Code 315 is F1, so the flush has to drop keys without a character as well as letters.
  rig.host.type("abc").key_code(315);
  menu.delay(10);  // the user types on while the program is busy
  EXPECT_TRUE(menu.key_waiting());
  menu.flush_keys();
  EXPECT_FALSE(menu.key_waiting());
  // A key pressed after the flush must still arrive, and must be the first one read.
  rig.host.press("z");
  EXPECT_EQ(menu.read_key(), 'z');
}

TEST_F(ToolkitTest, MouseButtonsCountOnlyOneButtonAlone) {
  ASSERT_TRUE(browse.mouse_reset());
  // The mask has one bit for each button: 1 is left and 2 is right. Both together (3), another
  // button (4) or left with another (5) count as no button.
  const std::pair<uint8_t, int> cases[] = {{0, kNoButton}, {1, kLeftButton}, {2, kRightButton},
                                           {3, kNoButton}, {4, kNoButton},   {5, kNoButton}};
  for (auto [mask, expected] : cases) {
    rig.host.mouse_buttons(mask);
    // The scripted button state reaches the mouse during a wait, so it has to come before the
    // reading.
    rig.machine.idle_wait();
    EXPECT_EQ(browse.mouse_buttons(), expected) << "mask " << int(mask);
  }
}

TEST_F(ToolkitTest, MousePositionAndMotion) {
  ASSERT_TRUE(browse.mouse_reset());
  rig.host.mouse_to(43, 14).mouse_to(45, 15);
  // One wait takes in one scripted move, which is why the second position shows only after the
  // second wait.
  rig.machine.idle_wait();
  EXPECT_EQ(browse.mouse_position(), (CellPosition{43, 14}));
  EXPECT_EQ(browse.mouse_motion().dx, 0) << "the first position only places the pointer";
  rig.machine.idle_wait();
  EXPECT_EQ(browse.mouse_position(), (CellPosition{45, 15}));
  const auto m = browse.mouse_motion();
  // Motion is counted in units of 8 to a column and 16 to a row: two columns and one row give 16
  // both ways. Reading it sets the count back to 0, as the next check shows.
  EXPECT_EQ(m.dx, (45 - 43) * 8);
  EXPECT_EQ(m.dy, (15 - 14) * 16);
  EXPECT_EQ(browse.mouse_motion().dx, 0);
  browse.mouse_show();
  EXPECT_TRUE(rig.machine.mouse.pointer_visible());
  browse.mouse_hide();
  EXPECT_FALSE(rig.machine.mouse.pointer_visible());
}

TEST_F(ToolkitTest, WithoutADriverTheMouseReportsNothing) {
  // The driver is taken away before the reset, which is the call that reports whether a mouse is
  // there.
  rig.host.set_mouse_available(false);
  EXPECT_FALSE(browse.mouse_reset());
  EXPECT_FALSE(browse.mouse_present());
  rig.host.mouse_by(80, 64).mouse_buttons(1);
  // Two waits give both scripted events, the movement and the button, time to arrive, so the empty
  // readings are not just early ones.
  rig.machine.idle_wait();
  rig.machine.idle_wait();
  EXPECT_EQ(browse.mouse_buttons(), kNoButton);
  EXPECT_EQ(browse.mouse_motion().dx, 0);
  browse.mouse_show();
  EXPECT_FALSE(rig.machine.mouse.pointer_visible());
}

TEST_F(ToolkitTest, ToneSoundsForItsDurationAndDelayWaits) {
  menu.tone(440, 200);
  menu.delay(50);
  ASSERT_EQ(rig.host.tones().size(), 1u);
  EXPECT_EQ(rig.host.tones()[0], (platform::sim::ToneRecord{440, 200, 0}));
  // The tone holds the program for its 200 ms and the delay adds 50, so the simulated clock stands
  // at 250.
  EXPECT_EQ(rig.host.now_ms(), 250);
}

}  // namespace
}  // namespace tq::common
