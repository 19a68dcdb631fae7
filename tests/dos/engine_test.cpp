// Real DOS programs, built from source in the suite, run by the engine on
// the sim machine: what they print, draw, read and write is checked on the
// machine's screen, in its video memory and on the host's files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/engine.h"
#include "platform/sim/sim_disk_rig.h"

namespace {

using tq::platform::kScreenColumns;
using tq::platform::kScreenRows;
using tq::platform::dos::DosEngine;
using tq::platform::dos::DosOutput;
using tq::platform::dos::kUnsupportedExit;
using tq::platform::sim::SimDiskRig;

std::string program_bytes(const std::string& name) {
  std::ifstream in(std::string(DOS_PROGRAMS) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DosEngineTest : public ::testing::Test {
 protected:
  // Puts the built program on C:\ and runs it: its exit code, or nothing
  // when the script ran out while it waited for input.
  // `redirected`: handles 0 and 1 onto files, as the interpreter's < and >.
  std::optional<int> run(const std::string& name, const std::vector<std::string>& args = {},
                         const std::vector<std::pair<int, std::string>>& redirected = {}) {
    const std::string bytes = program_bytes(name);
    EXPECT_FALSE(bytes.empty()) << name << " was not built";
    rig.put_file(name, bytes);
    engine = std::make_unique<DosEngine>(
        rig.machine, DosOutput{[this](std::string_view t) { output += t; }, [this] { full_screen = true; }});
    const auto problem = engine->load("C:\\" + name, bytes, args);
    EXPECT_FALSE(problem) << *problem;
    for (const auto& [handle, path] : redirected) {
      const auto not_opened = engine->redirect(handle, path);
      EXPECT_FALSE(not_opened) << *not_opened;
    }
    std::optional<int> code;
    rig.run([&] { code = engine->run(); });
    return code;
  }

  std::string row_text(int row) const {
    std::string text;
    for (int x = 1; x <= kScreenColumns; ++x) text += static_cast<char>(rig.machine.video.char_at(x, row));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  SimDiskRig rig;
  std::unique_ptr<DosEngine> engine;
  std::string output;
  bool full_screen = false;
};

TEST_F(DosEngineTest, HelloThroughFunction09hAndAHandleWithItsExitCode) {
  EXPECT_EQ(run("HELLO.COM"), 7);
  EXPECT_EQ(output, "Hello from DOS\r\nThrough a handle\r\n");
  EXPECT_EQ(row_text(1), "Hello from DOS") << rig.dump(1, 3);
  EXPECT_EQ(row_text(2), "Through a handle");
  EXPECT_EQ(rig.machine.video.cursor_y(), 3);
  EXPECT_FALSE(full_screen) << "lines alone keep the program on the console";
}

// Standard input and output redirected to files: the character functions
// and the handles alike go to them, nothing to the screen, and a line read
// from an input that ends is ended there rather than waited for.
TEST_F(DosEngineTest, StandardHandlesRedirectedToFiles) {
  rig.put_file("IN.TXT", "tq\rmenu\r\n");
  rig.put_file("EMPTY.TXT", "");
  rig.put_file("U.TXT", "kept\r\n");
  struct Case {
    std::string program;
    std::vector<std::pair<int, std::string>> redirected;
    int code;
    std::string file;  // C:\U.TXT afterwards
  };
  const std::vector<Case> cases = {
      {"HELLO.COM", {{1, "C:\\U.TXT"}}, 7, "kept\r\nHello from DOS\r\nThrough a handle\r\n"},
      // 0Ah echoes the line it reads to standard output.
      {"UPPER.COM", {{0, "C:\\IN.TXT"}, {1, "C:\\U.TXT"}}, 0, "tq\r[tq]\r\nMENU\r\n"},
      {"UPPER.COM", {{0, "C:\\EMPTY.TXT"}, {1, "C:\\U.TXT"}}, 0, "\r[]\r\n"},
      {"UPPER.COM", {{0, "NUL"}, {1, "C:\\NUL"}}, 0, ""},
  };
  for (const auto& c : cases) {
    if (c.program == "UPPER.COM") rig.put_file("U.TXT", "");
    output.clear();
    EXPECT_EQ(run(c.program, {}, c.redirected), c.code) << c.program;
    EXPECT_EQ(rig.file_bytes("U.TXT"), c.file) << c.program;
    EXPECT_EQ(output, "") << c.program;
    EXPECT_EQ(row_text(1), "") << rig.dump(1, 3);
  }
  EXPECT_TRUE(engine->redirect(0, "C:\\NONE.TXT")) << "a missing input is said";
}

TEST_F(DosEngineTest, ExeImageIsRelocatedOntoItsLoadSegment) {
  EXPECT_EQ(run("EXE.EXE"), 9);
  EXPECT_EQ(output, "Hello from an EXE\r\n");
}

TEST_F(DosEngineTest, CProgramGetsItsArgumentsAndWritesAFile) {
  EXPECT_EQ(run("ARGS.COM", {"one", "two"}), 3);
  EXPECT_EQ(output, "2 arguments\r\n[one]\r\n[two]\r\n");
  EXPECT_EQ(rig.file_bytes("C.TXT"), "from C\n");
}

TEST_F(DosEngineTest, FileWrittenThroughHandlesIsReadBackAndOnTheHost) {
  rig.put_file("RO.TXT", "old");
  ::chmod((rig.host_folder() + "/RO.TXT").c_str(), 0444);
  EXPECT_EQ(run("FILES.COM"), 0);
  // The text read back, then the error of opening a read-only file for
  // writing: 5, access denied.
  EXPECT_EQ(output, "written by DOS\r\n0005 ");
  EXPECT_EQ(rig.file_bytes("OUT.TXT"), "written by DOS\r\n");
  EXPECT_EQ(rig.file_bytes("RO.TXT"), "old");
}

TEST_F(DosEngineTest, WritingNoBytesEndsTheFileWhereTheProgramStands) {
  rig.put_file("CUT.TXT", "0123456789");
  rig.put_file("GROW.TXT", "ab");
  EXPECT_EQ(run("TRUNC.COM"), 0);
  EXPECT_EQ(rig.file_bytes("CUT.TXT"), "0123");
  EXPECT_EQ(rig.file_bytes("GROW.TXT"), std::string("ab\0\0\0", 5));
}

TEST_F(DosEngineTest, FindFirstAndNextShowShortNamesOfLongHostNames) {
  rig.put_file("DIR/a long file name.txt", "12345");
  rig.put_file("DIR/short.txt", "123");
  EXPECT_EQ(run("FIND.COM"), 0);
  EXPECT_EQ(output, ". 0000 \r\n.. 0000 \r\nA_LONG~1.TXT 0005 \r\nSHORT.TXT 0003 \r\n");
}

TEST_F(DosEngineTest, DirectVideoWritesAndBiosScrollingLandCellByCellOnTheScreen) {
  EXPECT_EQ(run("VIDEO.COM"), 0);
  // The program's picture: row r (0-based) all 'A' + r in attribute r + 1;
  // the window rows 4-9, columns 9-19 scrolled up two lines, its two last
  // rows blank in 4Eh; three '*' in 2Fh at row 20 from column 5.
  auto expected = [](int x, int y) -> std::pair<uint8_t, uint8_t> {
    if (y == 20 && x >= 5 && x <= 7) return {'*', 0x2F};
    if (y >= 4 && y <= 9 && x >= 9 && x <= 19) {
      if (y >= 8) return {' ', 0x4E};
      return {static_cast<uint8_t>('A' + y + 2), static_cast<uint8_t>(y + 3)};
    }
    return {static_cast<uint8_t>('A' + y), static_cast<uint8_t>(y + 1)};
  };
  const auto& video = rig.machine.video;
  const uint8_t* program_memory = engine->memory().data() + 0xB8000;
  for (int y = 0; y < kScreenRows; ++y) {
    for (int x = 0; x < kScreenColumns; ++x) {
      const auto [ch, attr] = expected(x, y);
      ASSERT_EQ(video.char_at(x + 1, y + 1), ch) << "at " << x << "," << y << "\n" << rig.dump();
      ASSERT_EQ(video.attr_at(x + 1, y + 1), attr) << "at " << x << "," << y;
      ASSERT_EQ(program_memory[(y * kScreenColumns + x) * 2], ch);
      ASSERT_EQ(program_memory[(y * kScreenColumns + x) * 2 + 1], attr);
    }
  }
  EXPECT_EQ(video.cursor_x(), 40);
  EXPECT_EQ(video.cursor_y(), 12);
  EXPECT_TRUE(full_screen);
}

TEST_F(DosEngineTest, KeysComeThroughInt16hAndTheProgramWaitsForThem) {
  rig.host.press("a").pause_ms(500).press("F1").press("Ctrl-C").press("Escape");
  EXPECT_EQ(run("KEYS.COM"), 0);
  // Ctrl-C is a key like any other for the program.
  EXPECT_EQ(output, "1E61 3B00 2E03 011B ");
  EXPECT_GE(rig.host.input_waits(), 3);
}

TEST_F(DosEngineTest, ProgramThatWaitsForAKeyWithNoKeyComingEndsTheScriptNotAnEndlessLoop) {
  EXPECT_EQ(run("KEYS.COM"), std::nullopt);
}

TEST_F(DosEngineTest, PollingLoopsWaitBetweenTheirPolls) {
  // A poll loop without a wait would have the sim host throw BusyWaiting.
  rig.host.pause_ms(3000).press("x").pause_ms(3000).press("y");
  EXPECT_EQ(run("POLL.COM"), 0);
  EXPECT_EQ(output, "2D78 0079 ");
  EXPECT_GE(rig.host.now_ms(), 6000);
  // Asking an input that has ended (0Bh on NUL) idles the same way, until
  // the script has no more to give.
  rig.host.press("x");
  EXPECT_EQ(run("POLL.COM", {}, {{0, "NUL"}}), std::nullopt);
}

TEST_F(DosEngineTest, MouseThroughInt33h) {
  rig.host.pause_ms(100).mouse_to(11, 6).pause_ms(100).mouse_buttons(1);
  EXPECT_EQ(run("MOUSE.COM"), 0);
  // Reset: present with two buttons; the press at column 11, row 6 is at
  // pixel 80, 40; the first report only placed the pointer.
  EXPECT_EQ(output, "FFFF 0002 0050 0028 0000 0000 ");
}

TEST_F(DosEngineTest, SpeakerThroughTheTimerAndPort61h) {
  rig.host.pause_ms(200).press("a");
  EXPECT_EQ(run("BEEP.COM"), 0);
  ASSERT_EQ(rig.host.tones().size(), 1u);
  EXPECT_EQ(rig.host.tones()[0].hz, 1000);
  EXPECT_EQ(rig.host.tones()[0].ms, 200);
}

TEST_F(DosEngineTest, BiosDataAreaControllerAndClockAgreeWithTheScreen) {
  EXPECT_EQ(run("BIOS.COM"), 0);
  // Equipment, 640 KB, 80 columns, 25 rows on page 0, no shift keys; the
  // cursor set by INT 10h in the data area and the controller (5*80+10),
  // set by the controller in the data area and INT 10h; an hour's ticks
  // as the time 1:00; mode 7 and its port 3B4h, its memory on the screen.
  EXPECT_EQ(row_text(2), "0021 0280 0050 0018 0000 050A 019A 0C28 0C28 0100 0007 03B4") << rig.dump(1, 3);
  EXPECT_EQ(row_text(1), "M");
}

TEST_F(DosEngineTest, ProgramTimingAPauseByTheTickWaitsInsteadOfSpinning) {
  rig.host.pause_ms(3000).press("a");  // a key it does not read
  const int64_t before = rig.host.now_ms();
  EXPECT_EQ(run("TICKWAIT.COM"), 0);
  EXPECT_GE(rig.host.now_ms() - before, 900);
  EXPECT_LE(rig.host.now_ms() - before, 1200);
}

TEST_F(DosEngineTest, ProgramHookingTheUserTickSeesEighteenTicksASecond) {
  rig.host.pause_ms(1000).press("a");
  EXPECT_EQ(run("TICK.COM"), 0);
  ASSERT_EQ(output.size(), 10u) << output;
  const int seen = std::stoi(output.substr(0, 4), nullptr, 16);
  const int counted = std::stoi(output.substr(5, 4), nullptr, 16);
  EXPECT_NEAR(seen, 18, 1) << output;
  EXPECT_NEAR(counted, 18, 1) << output;
}

TEST_F(DosEngineTest, WhatTheEngineDoesNotProvideEndsTheProgramWithOneLine) {
  const struct {
    const char* choice;
    const char* what;
  } cases[] = {
      {"1", "INT 10h function 00h mode 13h (graphics)"},
      {"2", "protected mode"},
      {"3", "INT 21h function 4Bh (starting another program)"},
      {"4", "the instruction 0Fh FFh"},
      {"5", "the instruction F4h (HLT) with interrupts disabled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    SimDiskRig one;
    const std::string bytes = program_bytes("NEEDS.COM");
    one.put_file("NEEDS.COM", bytes);
    DosEngine e(one.machine);
    ASSERT_FALSE(e.load("C:\\NEEDS.COM", bytes, {c.choice}));
    EXPECT_EQ(e.run(), kUnsupportedExit);
    const std::string line = std::string("This DOS program needs ") + c.what;
    EXPECT_NE(one.host.stderr_output().find(line), std::string::npos) << one.host.stderr_output();
    EXPECT_NE(one.host.stderr_output().find(", which tqm does not provide\n"), std::string::npos);
    EXPECT_NE(one.dump().find(line), std::string::npos) << one.dump();
    // The file it left open was closed, whole.
    EXPECT_EQ(one.file_bytes("NOTE.TXT"), "kept");
    EXPECT_TRUE(one.temporary_files().empty());
  }
}

}  // namespace
