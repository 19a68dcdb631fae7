// The everyday commands of the DOS prompt: command lines and the output and
// files they leave, on the sim machine over a temporary drive C:.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/command/command_interpreter.h"
#include "platform/command/dos_commands.h"
#include "platform/sim/sim_disk_rig.h"

namespace tq::platform::command {
namespace {

namespace fs = std::filesystem;
using sim::SimDiskRig;

// Appends to a string it does not own, which must outlive it; in the fixture that is `out`.
struct TextMirror final : ConsoleMirror {
  explicit TextMirror(std::string& into) : text(&into) {}
  void write(std::string_view t) override { *text += t; }
  std::string* text;
};

struct Case {
  std::string line;
  std::string output;
};

// One shell serves all the lines of a test, so the current directory, the variables and the files
// carry over from one line to the next. Each test gets a fresh fixture.
class DosCommandsTest : public ::testing::Test {
 protected:
  fs::path c() const { return rig.host_folder('C'); }
  // Every host entry under C: (and C: itself) dated 12-20-26, 8:05 in the
  // morning, local time, as DIR shows it.
  void date_everything() {
    // tm counts years from 1900 and months from 0, so 11 is December. The -1 in tm_isdst lets
    // mktime work out whether daylight saving applies.
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 20;
    tm.tm_hour = 8;
    tm.tm_min = 5;
    tm.tm_isdst = -1;
    const timeval when[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    // The iterator does not yield the folder it starts from, so C: itself needs its own call.
    for (const auto& e : fs::recursive_directory_iterator(c())) ::utimes(e.path().c_str(), when);
    ::utimes(c().c_str(), when);
  }
  // The output of one line, with the numbers that depend on the host (the
  // bytes free, the serial number) replaced by N.
  std::string run(const std::string& line) {
    // The mirror only ever appends, so the text of the line before has to go first. `raw` keeps
    // the output with its real numbers for checks on columns.
    out.clear();
    rig.run([&] { shell.run_line(line); });
    raw = out;
    return host_numbers_as_n(out);
  }
  static std::string host_numbers_as_n(std::string text) {
    // Walks left from the mark over the given characters and puts one N in their place. Blanks are
    // among them for the bytes free, so the padding goes too and the walk stops at the line break:
    // "\n   1,024 bytes free" becomes "\nN bytes free".
    const auto replace_before = [&](std::string_view mark, std::string_view chars) {
      for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        size_t start = at;
        while (start > 0 && chars.find(text[start - 1]) != std::string_view::npos) --start;
        text.replace(start, at - start, "N");
        // The text has just changed length, so the old position no longer points at the mark, and
        // searching on from it could pass over the next one.
        at = start + 1;  // the mark itself, now after the N
      }
    };
    replace_before(" bytes free", " 0123456789,");
    const std::string serial = "Serial Number is ";
    for (auto at = text.find(serial); at != std::string::npos; at = text.find(serial, at + 1))
      text.replace(at + serial.size(), 9, "N");
    return text;
  }
  // The order of the cases matters, as each line works on what the earlier ones left. A mismatch
  // names its line and the rest still run.
  void run_all(const std::vector<Case>& cases) {
    for (const auto& k : cases) EXPECT_EQ(run(k.line), k.output) << k.line;
  }

  // Members are built in this order: the mirror takes the address of `out`, and the shell those of
  // the machine and the mirror, so each must come after what it uses.
  SimDiskRig rig;
  std::string out, raw;
  TextMirror mirror{out};
  CommandInterpreter shell{rig.machine, &mirror};
};

TEST_F(DosCommandsTest, DirListsAsDosDoes) {
  rig.put_file("DOCS/A.TXT", "alpha\r\n");
  // Large enough to need two separators. With the 7 and 3 bytes of the other files the total is
  // 1,234,577.
  rig.put_file("DOCS/BIGFILE.DAT", std::string(1234567, 'x'));
  rig.put_file("DOCS/SUB/.keep", "");
  // Has no 8.3 form, so DIR shows an alias: six characters with the blank as an underscore, then
  // ~1, and the extension cut to three.
  rig.put_file("DOCS/Long name.text", "abc");
  // Has to follow the last put_file, since a new entry also changes the time of the folder it is
  // made in.
  date_everything();
  const std::string head =
      "\n Volume in drive C has no label\n Volume Serial Number is N\n Directory of C:\\DOCS\n\n";
  // The bytes free line up under the bytes of the files.
  run("DIR DOCS");
  // The line break in the first mark keeps it from matching the bytes free line.
  const auto files_line = raw.find(" bytes\n"), free_line = raw.find(" bytes free\n");
  // Subtracting the position of the preceding line break turns each find into a column, so the two
  // numbers must end in the same one.
  EXPECT_EQ(free_line - raw.rfind('\n', free_line), files_line - raw.rfind('\n', files_line)) << raw;
  // The count takes in folders as well: the two dot entries, SUB and three files make 6. The /W
  // form fits five names of 16 columns on a row.
  run_all({
      {"DIR DOCS",
       head +
           ".            <DIR>         12-20-26   8:05a\n"
           "..           <DIR>         12-20-26   8:05a\n"
           "A        TXT             7 12-20-26   8:05a\n"
           "BIGFILE  DAT     1,234,567 12-20-26   8:05a\n"
           "LONG_N~1 TEX             3 12-20-26   8:05a\n"
           "SUB          <DIR>         12-20-26   8:05a\n"
           "        6 file(s)      1,234,577 bytes\n"
           "N bytes free\n"},
      {"dir docs\\*.txt/w",
       head + "A.TXT\n        1 file(s)              7 bytes\nN bytes free\n"},
      {"DIR DOCS /W",
       head +
           "[.]             [..]            A.TXT           BIGFILE.DAT     LONG_N~1.TEX\n"
           "[SUB]\n        6 file(s)      1,234,577 bytes\nN bytes free\n"},
      // A name without an extension stands for any extension.
      {"DIR DOCS\\BIGFILE",
       head + "BIGFILE  DAT     1,234,567 12-20-26   8:05a\n        1 file(s)      1,234,567 bytes\n"
              "N bytes free\n"},
      {"DIR DOCS\\NONE.*", head + "File not found\n"},
      {"DIR Q:", "Invalid drive specification\n"},
      {"DIR /X", "Invalid switch - /X\n"},
  });
}

TEST_F(DosCommandsTest, DirPagesWaitForAKeyAfterEachScreenful) {
  for (int i = 0; i < 30; ++i) rig.put_file("MANY/F" + std::to_string(i) + ".TXT", "x");
  // One key is enough: five heading lines and 18 entries fill the first page, and the 14 entries
  // left do not fill another. It is queued first because the command waits for it while it runs.
  rig.host.press("x");
  const std::string text = run("DIR MANY /P");
  EXPECT_TRUE(rig.host.script_empty());
  const auto wait = text.find("Press any key to continue . . .\n\n(continuing C:\\MANY)\n");
  ASSERT_NE(wait, std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.begin() + static_cast<long>(wait), '\n'), 23);
  // The 30 files and the two dot entries.
  EXPECT_NE(text.find("       32 file(s)"), std::string::npos) << text;
}

TEST_F(DosCommandsTest, FileCommandsWorkOnTheDriveWithDosMessages) {
  rig.put_file("DOCS/A.TXT", "alpha\r\n");
  // The escape ends at the h, which is no hex digit; a word starting with a to f would be read as
  // part of it.
  rig.put_file("DOCS/B.TXT", "beta\r\n\x1Ahidden");
  rig.put_file("DOCS/SUB/.keep", "");
  // The lines build on each other. C.TXT is made only after *.TXT was copied, so that copy finds
  // two files, and CD DOCS comes near the end because the paths before it start from the root.
  run_all({
      {"TYPE DOCS\\A.TXT", "alpha\n"},
      {"type docs\\b.txt", "beta\n"},  // the end mark ends a text file
      {"TYPE DOCS\\NONE.TXT", "File not found - DOCS\\NONE.TXT\n"},
      {"TYPE DOCS\\*.TXT", "Invalid filename or file not found\n"},
      {"COPY DOCS\\*.TXT DOCS\\SUB", "A.TXT\nB.TXT\n        2 file(s) copied\n"},
      {"COPY DOCS\\A.TXT DOCS\\C.TXT", "        1 file(s) copied\n"},
      {"COPY DOCS\\A.TXT DOCS", "File cannot be copied onto itself\n        0 file(s) copied\n"},
      {"COPY DOCS\\NONE.TXT", "File not found - DOCS\\NONE.TXT\n        0 file(s) copied\n"},
      {"COPY DOCS\\SUB\\*.TXT DOCS\\*.BAK", "A.TXT\nB.TXT\n        2 file(s) copied\n"},
      {"COPY", "Required parameter missing\n"},
      {"REN DOCS\\SUB\\*.TXT *.OLD", ""},
      {"REN DOCS\\C.TXT A.TXT", "Duplicate file name or file not found\n"},
      {"RENAME DOCS\\C.TXT C:\\X.TXT", "Invalid parameter\n"},
      {"DEL DOCS\\SUB\\A.OLD", ""},
      {"ERASE DOCS\\SUB\\A.OLD", "File not found\n"},
      {"MD NEW", ""},
      {"MKDIR NEW", "Unable to create directory\n"},
      {"RD NEW", ""},
      {"RMDIR DOCS", "Invalid path, not directory,\nor directory not empty\n"},
      {"CD DOCS", ""},
      {"RD \\DOCS", "Attempt to remove current directory - \\DOCS\n"},
  });
  const fs::path docs = c() / "DOCS";
  // This was B.TXT, copied to SUB and then renamed, so the bytes behind the end mark that TYPE
  // stops at came along.
  EXPECT_EQ(rig.file_bytes("DOCS/SUB/B.OLD"), "beta\r\n\x1Ahidden") << "copies are byte for byte";
  EXPECT_EQ(rig.file_bytes("DOCS/A.BAK"), "alpha\r\n");
  // Still there under its own name after both refused renames.
  EXPECT_EQ(rig.file_bytes("DOCS/C.TXT"), "alpha\r\n");
  EXPECT_FALSE(fs::exists(docs / "SUB" / "A.OLD"));
  EXPECT_FALSE(fs::exists(c() / "NEW"));
}

TEST_F(DosCommandsTest, CopyJoinsManyFilesOntoOneNameAndDelAsksBeforeAll) {
  rig.put_file("A.TXT", "one\r\n");
  rig.put_file("B.TXT", "two\r\n");
  rig.put_file("OLD/X.TXT", "x");
  rig.put_file("OLD/Y.TXT", "y");
  // The count is of files written, so two sources joined into one give 1. ALL.DOC does not match
  // *.TXT and is not among its own sources.
  EXPECT_EQ(run("COPY *.TXT ALL.DOC"), "A.TXT\nB.TXT\n        1 file(s) copied\n");
  EXPECT_EQ(rig.file_bytes("ALL.DOC"), "one\r\ntwo\r\n");

  // The answer is queued before the command that asks, and its echo becomes part of the expected
  // output.
  rig.host.type("n\r");
  EXPECT_EQ(run("DEL OLD"), "All files in directory will be deleted!\nAre you sure (Y/N)?n\n");
  EXPECT_TRUE(fs::exists(c() / "OLD" / "X.TXT"));
  rig.host.type("y\r");
  EXPECT_EQ(run("DEL OLD\\*.*"), "All files in directory will be deleted!\nAre you sure (Y/N)?y\n");
  // Naming the folder or its *.* asks the same question, and a yes empties the folder but leaves
  // it standing.
  EXPECT_TRUE(fs::is_empty(c() / "OLD"));
}

// Only writing is refused: TYPE still reads the file. COPY adds its count of 0 after the error,
// while DEL and MD give the error alone.
TEST_F(DosCommandsTest, TheDriveWriteProtectedRefusesWithDosMessages) {
  rig.put_file("A.TXT", "one\r\n");
  rig.disk.write_protect('C');
  run_all({
      {"COPY A.TXT B.TXT", "Write protect error writing drive C\n        0 file(s) copied\n"},
      {"DEL A.TXT", "Write protect error writing drive C\n"},
      {"MD NEW", "Write protect error writing drive C\n"},
      {"TYPE A.TXT", "one\n"},
  });
}

TEST_F(DosCommandsTest, SetPathAndVariablesInBatchLines) {
  // C:\TOOLS is not on the starting path, so HELLO is a bad command until PATH names that folder.
  rig.exec.add_program("C:\\TOOLS\\HELLO.EXE", [](Machine&, const std::vector<std::string>&) {
    return 7;
  });
  // An unset variable gives nothing, %% gives one percent and %1 is the word after GREET. WHO is
  // still set once the batch file has ended, as the next SET shows.
  rig.put_file("GREET.BAT", "@ECHO OFF\r\nSET WHO=the user\r\nECHO Hello, %WHO%%MISSING%! 100%% %1\r\n");
  run_all({
      {"SET", "COMSPEC=C:\\COMMAND.COM\nPATH=C:\\;C:\\TQMENU\n"},
      {"GREET now", "Hello, the user! 100% now\n"},
      {"SET", "COMSPEC=C:\\COMMAND.COM\nPATH=C:\\;C:\\TQMENU\nWHO=the user\n"},
      {"SET WHO=", ""},
      {"SET WHO", "Syntax error\n"},
      {"ECHO %PATH%", "%PATH%\n"},  // not at the prompt: only in batch lines
      {"HELLO", "Bad command or file name\n"},
      {"PATH c:\\tools", ""},
      {"PATH", "PATH=C:\\TOOLS\n"},
      {"HELLO", ""},
      {"PATH ;", ""},
      {"PATH", "No Path\n"},
      {"VER", "\nMS-DOS Version 6.22\n\n"},
  });
  // A nested interpreter gets a copy: what it sets stays there.
  run("PATH C:\\TOOLS");
  run("COMMAND /C SET INNER=1");
  EXPECT_FALSE(shell.environment().get("INNER"));
  // Found through the PATH set just above, since PATH ; had emptied it; 7 is what the program
  // registered at the top returns.
  EXPECT_EQ(shell.run_line("HELLO").exit_code, 7);
}

TEST_F(DosCommandsTest, DateAndTimeShowAndSetTheMachinesClock) {
  rig.host.set_wall_start(2026, 12, 20, 8, 5, 0);
  // Enter alone answers the question without changing the date.
  rig.host.type("\r");
  EXPECT_EQ(run("DATE"), "Current date is Sun 12-20-2026\nEnter new date (mm-dd-yy): \n");
  rig.host.type("12-24-26\r");
  // A bad date on the line is reported and then asked for again, so the queued answer is the one
  // that sets the clock. A good one, as in the next DATE, asks nothing.
  EXPECT_EQ(run("DATE 13-45-26"), "Invalid date\nEnter new date (mm-dd-yy): 12-24-26\n");
  EXPECT_EQ(rig.machine.clock.date().day, 24);
  EXPECT_EQ(run("DATE 1/2/1999"), "");
  EXPECT_EQ(rig.machine.clock.date().year, 1999);

  EXPECT_EQ(run("TIME 9:30p"), "");
  rig.host.type("\r");
  const std::string shown = run("TIME");
  // The clock runs on after it is set, so the digits behind the seconds are not compared.
  EXPECT_TRUE(shown.starts_with("Current time is  9:30:00.")) << shown;
  EXPECT_TRUE(shown.ends_with("p\nEnter new time: \n")) << shown;
  rig.host.type("\r");
  EXPECT_EQ(run("TIME 25:00"), "Invalid time\nEnter new time: \n");
  // The 9 in the evening set above: 25:00 was refused and the empty answer kept the time.
  EXPECT_EQ(rig.machine.clock.time_of_day().hour, 21);
}

// Name and extension are masked apart. A * takes the rest of its part and a ? the character at its
// own place, or nothing past the end: X?Y over A gives XY, and T* over TXT gives TXT.
TEST(DosNames, WildcardTargetsAndThousands) {
  const struct {
    const char* name;
    const char* mask;
    const char* result;
  } cases[] = {
      {"A.TXT", "*.BAK", "A.BAK"},   {"README.TXT", "?????.*", "READM.TXT"},
      {"A.TXT", "B.*", "B.TXT"},     {"NOEXT", "*.OLD", "NOEXT.OLD"},
      {"LONG.TXT", "*.", "LONG"},    {"A.TXT", "X?Y.T*", "XY.TXT"},
      {"AB.C", "*.*", "AB.C"},
  };
  for (const auto& k : cases) EXPECT_EQ(apply_mask(k.name, k.mask), k.result) << k.name << " " << k.mask;
  EXPECT_EQ(group_thousands(0), "0");
  EXPECT_EQ(group_thousands(999), "999");
  EXPECT_EQ(group_thousands(1000), "1,000");
  EXPECT_EQ(group_thousands(1234567), "1,234,567");
}

}  // namespace
}  // namespace tq::platform::command
