#include "read/read_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/sim_disk_rig.h"

namespace tq::read {
namespace {

namespace fs = std::filesystem;
using platform::sim::row_attrs;
using platform::sim::row_bytes;
using platform::sim::row_text;

class ReadProgram : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& bytes) { rig_.put_file(name, bytes); }

  // Lines "Line 1" .. "Line n", CR LF ended, as the distributed guide is.
  void write_numbered(const std::string& name, int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\r\n";
    write(name, text);
  }

  // Runs READ.EXE with `args`; true when it was still waiting for a key when
  // the script ran out.
  bool run(std::vector<std::string> args) {
    return rig_.run([&] { exit_code_ = run_read_program(rig_.machine, args); });
  }

  // The title line: the name on the left, the position on the right.
  static std::string title(const std::string& name, const std::string& where) {
    return " " + name + std::string(80 - 1 - name.size() - 1 - where.size(), ' ') + where;
  }

  // The text of a row, without the trailing blanks.
  std::string row(int y) const {
    std::string s = row_text(rig_.machine.video, y);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }

  platform::sim::SimDiskRig rig_;
  int exit_code_ = -1;
};

TEST_F(ReadProgram, ScrollsWithinTheDocument) {
  struct Case {
    std::vector<std::string_view> keys;
    int first_line;  // the document line on row 2
  };
  // 50 lines on 23 rows: the last page starts at line 28.
  const std::vector<Case> cases = {
      {{}, 1},
      {{"Down"}, 2},
      {{"Down", "Down", "Up"}, 2},
      {{"Up"}, 1},
      {{"PgUp"}, 1},
      {{"PgDn"}, 24},
      {{"PgDn", "PgDn"}, 28},
      {{"PgDn", "PgDn", "PgDn", "Down"}, 28},
      {{"End"}, 28},
      {{"End", "Down"}, 28},
      {{"End", "PgUp"}, 5},
      {{"End", "Up", "Home"}, 1},
      {{"F1", "x", "Enter", "Left"}, 1},
  };
  write_numbered("tqmenu.doc", 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    platform::sim::SimDiskRig& rig = rig_;
    for (auto k : c.keys) rig.host.press(k);
    ASSERT_TRUE(run({"READ.EXE", "TQMENU.DOC"})) << "still viewing";
    EXPECT_EQ(row(2), "Line " + std::to_string(c.first_line)) << rig.dump();
    EXPECT_EQ(row(24), "Line " + std::to_string(c.first_line + 22));
    EXPECT_EQ(row(1), title("TQMENU.DOC", "Lines " + std::to_string(c.first_line) + "-" +
                                              std::to_string(c.first_line + 22) + " of 50"));
  }
}

TEST_F(ReadProgram, TheWheelScrollsThreeLinesANotch) {
  struct Case {
    std::vector<int> notches;  // positive towards the user
    int first_line;
  };
  const std::vector<Case> cases = {
      {{1}, 4},  {{1, 1}, 7},  {{3}, 10}, {{2, -1}, 4},
      {{-1}, 1}, {{1, -5}, 1}, {{9}, 28}, {{9, -1}, 25},
  };
  write_numbered("tqmenu.doc", 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.notches));
    for (int n : c.notches) rig_.host.mouse_wheel(n);
    ASSERT_TRUE(run({"READ.EXE", "TQMENU.DOC"})) << "the wheel does not leave";
    EXPECT_EQ(row(2), "Line " + std::to_string(c.first_line)) << rig_.dump();
  }
  // Keys and the wheel mix.
  rig_.host.press("PgDn").mouse_wheel(-1).press("Down");
  ASSERT_TRUE(run({"READ.EXE", "TQMENU.DOC"}));
  EXPECT_EQ(row(2), "Line 22");
}

TEST_F(ReadProgram, ShowsTheScreenItDrew) {
  write_numbered("guide.txt", 3);
  rig_.host.press("End");
  ASSERT_TRUE(run({"READ.EXE", "guide.txt"}));
  EXPECT_EQ(row(1), title("GUIDE.TXT", "Lines 1-3 of 3")) << rig_.dump();
  EXPECT_EQ(row(2), "Line 1") << "a short document does not scroll";
  EXPECT_EQ(row(4), "Line 3");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row_attrs(rig_.machine.video, 1), "70*80");
  EXPECT_EQ(row_attrs(rig_.machine.video, 2), "1F*80");
  EXPECT_EQ(row_attrs(rig_.machine.video, 24), "1F*80");
  EXPECT_EQ(row_attrs(rig_.machine.video, 25), "70*80");
  EXPECT_NE(row(25).find("Esc F10 Leave"), std::string::npos) << row(25);
}

TEST_F(ReadProgram, ShowsTheBytesAsCodePage437) {
  // Tabs expand, CR LF is one line end, a line of 85 characters wraps, and a
  // Ctrl-Z ends the file as DOS text files end.
  write("art.doc", "A\tB\r\n\xC9\xCD\xBB\x01\r\n" + std::string(85, 'w') + "\r\n\x1Ahidden\r\n");
  ASSERT_TRUE(run({"READ.EXE", "ART.DOC"}));
  EXPECT_EQ(row(2), "A       B");
  EXPECT_EQ(row_bytes(rig_.machine.video, 3).substr(0, 5), "\xC9\xCD\xBB\x01 ");
  EXPECT_EQ(row(4), std::string(80, 'w'));
  EXPECT_EQ(row(5), "wwwww");
  EXPECT_EQ(row(6), "");
  EXPECT_NE(row(1).find("Lines 1-4 of 4"), std::string::npos) << row(1);
}

TEST_F(ReadProgram, EscapeAndF10LeaveOnAPlainScreen) {
  write_numbered("tqmenu.doc", 5);
  for (const char* leave : {"Escape", "F10"}) {
    SCOPED_TRACE(leave);
    rig_.host.keys({"PgDn", leave});
    exit_code_ = -1;
    EXPECT_FALSE(run({"READ.EXE", "TQMENU.DOC"})) << "ended by the key";
    EXPECT_EQ(exit_code_, 0);
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(row_attrs(rig_.machine.video, y), "07*80") << y;
    EXPECT_EQ(row(1), "");
  }
}

TEST_F(ReadProgram, AMissingFileIsSaidInOneLineAndOneKeyLeaves) {
  ASSERT_TRUE(run({"READ.EXE", "tqmenu.doc"}));
  EXPECT_EQ(row(13), std::string(29, ' ') + "Cannot open TQMENU.DOC") << rig_.dump();
  EXPECT_EQ(row(1), " TQMENU.DOC");
  EXPECT_EQ(row(25), " Press any key to leave");

  rig_.host.press("x");
  EXPECT_FALSE(run({"READ.EXE", "tqmenu.doc"}));
  EXPECT_EQ(exit_code_, 0);
  EXPECT_TRUE(rig_.host.script_empty());

  // A folder is not a document; no name at all is said as such.
  fs::create_directory(fs::path(rig_.host_folder()) / "DOCS");
  ASSERT_TRUE(run({"READ.EXE", "DOCS"}));
  EXPECT_NE(row(13).find("Cannot open DOCS"), std::string::npos) << row(13);
  ASSERT_TRUE(run({"READ.EXE"}));
  EXPECT_NE(row(13).find("Usage: READ <file name>"), std::string::npos) << row(13);
}

TEST_F(ReadProgram, AnEmptyFileShowsAnEmptyPage) {
  write("EMPTY.DOC", "");
  rig_.host.keys({"Down", "End", "PgUp"});
  ASSERT_TRUE(run({"READ.EXE", "EMPTY.DOC"}));
  EXPECT_EQ(row(1), title("EMPTY.DOC", "Empty file"));
  for (int y = 2; y <= 24; ++y) EXPECT_EQ(row(y), "") << y;
}

TEST_F(ReadProgram, AHugeFileIsShownUpToTheLimitWithANote) {
  // 1.5 MB of 100-byte lines: only the first megabyte is taken in.
  const std::string line = std::string(98, 'h') + "\r\n";
  std::string text;
  for (int i = 0; i < 15000; ++i) text += line;
  write("HUGE.LOG", text);
  rig_.host.press("End");
  ASSERT_TRUE(run({"READ.EXE", "HUGE.LOG"}));
  EXPECT_EQ(row(24), "[Only the first 1024 KB of this file are shown.]") << rig_.dump(20, 25);
  EXPECT_EQ(row(23), "");
  // In text mode a line is 99 bytes (LF only) and shows on two rows; the
  // megabyte ends inside a line, then come a gap and the note.
  const size_t lines = (1u << 20) / 99, rest = (1u << 20) % 99;
  const size_t rows = lines * 2 + (rest > 80 ? 2 : 1) + 2;
  EXPECT_NE(row(1).find(" of " + std::to_string(rows)), std::string::npos) << row(1);
}

}  // namespace
}  // namespace tq::read
