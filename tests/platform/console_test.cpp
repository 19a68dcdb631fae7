/*
 * Drives the text console and the video memory under it, then reads cells, attributes and cursor
 * back from the video. The console takes positions relative to its window, while the video counts
 * columns and rows of the whole screen from 1, so many expectations convert between the two. The
 * last two tests use the video alone over a fresh shared state.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_rig.h"

namespace tq::platform {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  sim::SimRig rig;
  Console& con = rig.machine.console;
  Video& video = rig.machine.video;
};

TEST_F(ConsoleTest, WritesWrapAndScrollInsideTheWindow) {
  con.text_mode_c80();
  con.window(11, 3, 15, 4);  // 5 columns, 2 rows
  con.set_text_attr(0x1F);
  // Thirteen characters need three rows of five, so the window scrolls once. The last three leave
  // the cursor behind the m, at window column 4 of row 2.
  con.write("abcdefghijklm");
  // abcde / fghij scrolled up by klm: the window shows fghij over klm.
  EXPECT_EQ(sim::row_bytes(video, 3).substr(10, 5), "fghij") << rig.dump(2, 5);
  EXPECT_EQ(sim::row_bytes(video, 4).substr(10, 5), "klm  ");
  EXPECT_EQ(video.attr_at(14, 4), 0x1F) << "the freed row is blanked in the text attribute";
  EXPECT_EQ(video.char_at(10, 3), ' ') << "nothing outside the window changes";
  EXPECT_EQ(video.attr_at(16, 4), 0x07);
  EXPECT_EQ(con.wherex(), 4);
  EXPECT_EQ(con.wherey(), 2);
}

TEST_F(ConsoleTest, NewlineStartsTheNextLineAtTheWindowEdge) {
  con.text_mode_c80();
  con.gotoxy(1, 5);
  con.write("one\n two");
  EXPECT_EQ(sim::row_bytes(video, 5).substr(0, 4), "one ");
  EXPECT_EQ(sim::row_bytes(video, 6).substr(0, 4), " two");
  EXPECT_EQ(video.cursor_x(), 5);
}

TEST_F(ConsoleTest, PositionsAreWindowRelativeAndOutsideOnesIgnored) {
  con.window(10, 5, 20, 8);
  con.gotoxy(3, 2);
  // Window column 3 is screen column 10 + 3 - 1 = 12, and window row 2 is screen row 5 + 2 - 1 =
  // 6.
  EXPECT_EQ(video.cursor_x(), 12);
  EXPECT_EQ(video.cursor_y(), 6);
  // Columns 10 to 20 make a window 11 wide, so column 12 is the first one refused.
  con.gotoxy(12, 1);  // beyond the right edge
  EXPECT_EQ(video.cursor_x(), 12);
  con.window(50, 1, 40, 2);  // invalid: refused
  EXPECT_EQ(con.window_left(), 10);
}

TEST_F(ConsoleTest, CursorShapesMapToScanLines) {
  con.set_cursor_type(CursorShape::none);
  EXPECT_EQ(video.visible_shape(), CursorShape::none);
  con.set_cursor_type(CursorShape::solid);
  EXPECT_EQ(video.visible_shape(), CursorShape::solid);
  con.set_cursor_type(CursorShape::normal);
  EXPECT_EQ(video.visible_shape(), CursorShape::normal);
  EXPECT_EQ(video.cursor_start(), 6);
}

TEST_F(ConsoleTest, FormattedWrite) {
  con.gotoxy(1, 1);
  con.printf("%d Items     ", 12);
  EXPECT_EQ(sim::row_bytes(video, 1).substr(0, 13), "12 Items     ");
}

TEST_F(ConsoleTest, DosOutputKeepsAttributesAndScrollsTheScreen) {
  con.text_mode_c80();
  // The cell gets its own colour before the output. Finding 0x4F on row 24 afterwards shows that
  // the text left the attribute alone and that the scroll carried it up.
  video.set_attr(1, 25, 0x4F);
  video.set_cursor(1, 25);
  con.write_dos_output("Bad\n");
  EXPECT_EQ(sim::row_bytes(video, 24).substr(0, 3), "Bad");
  EXPECT_EQ(video.attr_at(1, 24), 0x4F);
  EXPECT_EQ(video.cursor_y(), 25);
  EXPECT_EQ(video.cursor_x(), 1);
}

TEST(VideoTest, OffScreenWritesAreDropped) {
  SharedState state;
  Video video(state.video);
  video.set_cell(81, 1, 'x', 0x1F);
  video.set_cell(0, 0, 'x', 0x1F);
  video.set_cell(1, 26, 'x', 0x1F);
  // The cells start as zero, so a stray write would show. Unchecked, column 81 of row 1 would land
  // in column 1 of row 2.
  for (uint8_t b : state.video.cells) ASSERT_EQ(b, 0);
}

TEST(VideoTest, ScrollDownMovesRowsAndBlanksTheTop) {
  SharedState state;
  Video video(state.video);
  video.set_text_mode();
  video.set_char(31, 4, 'A');
  video.set_char(31, 21, 'Z');
  // The window is columns 31 to 48 and rows 4 to 21, moved by one row; 0x17 colours the row freed
  // at the top.
  video.scroll_down(31, 4, 48, 21, 1, 0x17);
  EXPECT_EQ(video.char_at(31, 5), 'A');
  EXPECT_EQ(video.char_at(31, 4), ' ');
  EXPECT_EQ(video.attr_at(31, 4), 0x17);
  EXPECT_EQ(video.char_at(31, 22), ' ') << "Z fell out of the window, row 22 untouched";
}

}  // namespace
}  // namespace tq::platform
