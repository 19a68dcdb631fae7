// The list view: paging, scrolling, the bar, the scroll bar's thumb and the
// mouse, over a folder of numbered programs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "browse_rig.h"

namespace tq::browse::tests {
namespace {

using Names = std::vector<std::string>;

std::string program(int k) {
  char name[24];
  std::snprintf(name, sizeof name, "P%02d.EXE", k);
  return name;
}

// Entries `from`..`to` of a root that holds P00.EXE .. P<n-1>.EXE.
Names programs(int from, int to) {
  Names out;
  for (int k = from; k <= to; ++k) out.push_back(program(k));
  return out;
}

class ListView : public ::testing::Test {
 protected:
  // The root of C: with `n` programs and the rig's TQMENU folder last.
  void with_programs(int n) { b.files(numbered_programs("", n)); }

  // The selected entry, read from the screen: the name under the bar.
  std::string selected() const {
    const int row = b.bar_row();
    if (row <= 0) return "?";
    std::string s = b.text(32, row, 12);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  BrowseRig b;
};

TEST_F(ListView, FortyEntriesPageByEighteen) {
  with_programs(39);  // P00..P38 and TQMENU: 40 entries, indexes 0..39
  Names all = programs(0, 38);
  all.push_back("TQMENU");
  struct Step {
    const char* key;
    int first, last;  // the indexes the page shows
    int bar_row;
  };
  const Step steps[] = {
      {"PgDn", 18, 35, 21}, {"PgDn", 22, 39, 21}, {"PgDn", 22, 39, 21},
      {"PgUp", 4, 21, 4},   {"PgUp", 0, 17, 4},   {"PgUp", 0, 17, 4},
  };
  // Each run starts afresh: the first k steps, then the page of step k.
  BrowseRig rig;
  rig.files(numbered_programs("", 39));
  int k = 0;
  for (const auto& s : steps) {
    for (int r = 0; r <= k; ++r) rig.host.press(steps[r].key);
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.names(), Names(all.begin() + s.first, all.begin() + s.last + 1))
        << "after " << k + 1 << " keys\n"
        << rig.dump();
    EXPECT_EQ(rig.bar_row(), s.bar_row) << k;
    ++k;
  }
  EXPECT_EQ(rig.thumb_row(), 4);
}

TEST_F(ListView, UpAndDownMoveTheBarAndScrollAtTheEdges) {
  with_programs(29);  // 30 entries
  Names all = programs(0, 28);
  all.push_back("TQMENU");
  for (int k = 0; k < 17; ++k) b.host.press("Down");
  ASSERT_TRUE(b.run());
  EXPECT_EQ(b.bar_row(), 21);
  EXPECT_EQ(selected(), "P17.EXE");
  EXPECT_EQ(b.names(), Names(all.begin(), all.begin() + 18));

  // A fresh run: down to the last entry, and twice more, which does nothing.
  for (int k = 0; k < 29 + 2; ++k) b.host.press("Down");
  ASSERT_TRUE(b.run());
  EXPECT_EQ(b.bar_row(), 21) << "the bar stays on the last row while the page scrolls";
  EXPECT_EQ(selected(), "TQMENU");
  EXPECT_EQ(b.names(), Names(all.begin() + 12, all.end())) << b.dump();
  EXPECT_EQ(b.thumb_row(), 21);
  for (int y = 4; y <= 21; ++y) EXPECT_EQ(b.attr(31, y), y == 21 ? 0x3F : 0x17) << y;

  BrowseRig up;
  up.files(numbered_programs("", 29));
  up.host.press("PgDn");  // page 12..29, bar on 29
  for (int k = 0; k < 17 + 3; ++k) up.host.press("Up");
  ASSERT_TRUE(up.run());
  EXPECT_EQ(up.bar_row(), 4);
  EXPECT_EQ(up.names(), Names(all.begin() + 9, all.begin() + 27)) << up.dump();
  for (int k = 0; k < 40; ++k) up.host.press("Up");
  ASSERT_TRUE(up.run());
  EXPECT_EQ(up.bar_row(), 4);
  EXPECT_EQ(up.names(), Names(all.begin(), all.begin() + 18));
}

TEST_F(ListView, EighteenEntriesOrFewerDoNotPage) {
  for (int n : {1, 5, 17}) {
    BrowseRig rig;
    rig.files(numbered_programs("", n));  // with TQMENU: n + 1 entries
    rig.host.keys({"PgDn", "PgUp", "PgDn"});
    for (int k = 0; k < 30; ++k) rig.host.press("Down");
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.names().size(), static_cast<size_t>(n + 1));
    EXPECT_EQ(rig.bar_row(), 4 + n) << "Down stops on the last entry";
    EXPECT_EQ(rig.names().front(), "P00.EXE");
  }
}

TEST_F(ListView, TheThumbFollowsTheSelection) {
  with_programs(69);  // 70 entries: last index 69, 4 entries a thumb step
  struct Case {
    int downs;
    int thumb;
  };
  const Case cases[] = {{0, 4}, {3, 4}, {4, 5}, {40, 14}, {69, 21}};
  for (const auto& c : cases) {
    BrowseRig rig;
    rig.files(numbered_programs("", 69));
    for (int k = 0; k < c.downs; ++k) rig.host.press("Down");
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.thumb_row(), c.thumb) << c.downs;
  }
}

TEST_F(ListView, AnEmptyListKeepsTheBarOnItsBlankFirstRow) {
  b.host.press("F1");
  for (int k = 0; k < 10; ++k) b.host.press("Delete");
  b.host.type("C:\\*.XYZ").press("Enter");
  b.host.keys({"Down", "PgDn", "Up", "PgUp", "Enter"});
  ASSERT_TRUE(b.run());
  EXPECT_TRUE(b.names().empty());
  EXPECT_EQ(b.bar_row(), 4);
  EXPECT_EQ(b.thumb_row(), 4);
  EXPECT_EQ(b.text(2, 3, 8), "0 Items ");
  EXPECT_FALSE(b.answer());
}

TEST_F(ListView, AClickMovesTheBarAndASecondClickOnTheSameRowChooses) {
  with_programs(5);  // P00..P04, TQMENU
  struct Case {
    const char* what;
    std::vector<int> rows;  // clicked, in order
    int pause_ms;           // between the clicks
    int bar_row;            // 0: the browser ended with an answer
  };
  const Case cases[] = {
      {"one click", {6}, 0, 6},
      {"a blank row below the names", {12}, 0, 4},
      {"two clicks on one row, quickly", {7, 7}, 100, 0},
      {"two clicks on one row, too slowly", {7, 7}, 450, 7},
      {"a second click on another row", {7, 5}, 100, 5},
  };
  for (const auto& c : cases) {
    BrowseRig rig;
    rig.files(numbered_programs("", 5));
    for (size_t k = 0; k < c.rows.size(); ++k) {
      rig.click(40, c.rows[k], 20, k + 1 < c.rows.size() ? c.pause_ms : 20);
    }
    const bool waiting = rig.run();
    if (c.bar_row == 0) {
      EXPECT_FALSE(waiting) << c.what;
      EXPECT_EQ(rig.answer(), "C:\\" + program(c.rows[0] - 4) + "\r\n") << c.what;
      EXPECT_TRUE(rig.shows_caller_screen()) << c.what;
      continue;
    }
    EXPECT_TRUE(waiting) << c.what;
    EXPECT_EQ(rig.bar_row(), c.bar_row) << c.what << "\n" << rig.dump();
    EXPECT_FALSE(rig.answer()) << c.what;
  }
}

TEST_F(ListView, AHeldButtonOnTheScrollBarRepeats) {
  with_programs(59);  // 60 entries
  struct Case {
    const char* what;
    std::vector<const char*> before;  // keys first
    int row;                          // held on column 50
    int hold_ms;
    const char* selected;
  };
  const Case cases[] = {
      // One move per 45 ms, the last after the release: 11 in 460 ms.
      {"the down arrow", {}, 22, 460, "P11.EXE"},
      {"the up arrow", {"PgDn", "PgDn"}, 3, 460, "P42.EXE"},  // from 53
      // Paging stops once the thumb reaches the pointer.
      {"the track below the thumb", {}, 15, 300, "P35.EXE"},
      {"the track above the thumb", {"PgDn", "PgDn", "PgDn"}, 5, 60, "P06.EXE"},
  };
  for (const auto& c : cases) {
    BrowseRig rig;
    rig.files(numbered_programs("", 59));
    for (const char* k : c.before) rig.host.press(k);
    rig.host.pause_ms(10).mouse_to(50, c.row).mouse_buttons(1).pause_ms(c.hold_ms).mouse_buttons(0);
    ASSERT_TRUE(rig.run());
    const int row = rig.bar_row();
    ASSERT_GT(row, 0) << c.what;
    std::string s = rig.text(32, row, 12);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    EXPECT_EQ(s, c.selected) << c.what << "\n" << rig.dump();
  }
}

}  // namespace
}  // namespace tq::browse::tests
