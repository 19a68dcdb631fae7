// Taking command lines apart: tables of lines and what they give.
#include "platform/command/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command/internal_commands.h"
#include "platform/command/program_search.h"
#include "platform/exec/exec.h"

namespace tq::platform::command {
namespace {

using Words = std::vector<std::string>;

// Quotes around an argument stay when it goes into the line. A missing parameter leaves its
// surroundings alone, so "%0 %3 %9." becomes GO.BAT, two blanks and the dot.
TEST(CommandLineTest, ParametersAreSubstituted) {
  // The digit after the percent is the index here: %0 is GO.BAT, %1 is "a b" with its quotes and
  // %2 is x.
  const Words params = {"GO.BAT", "\"a b\"", "x"};
  const struct {
    std::string line, result;
  } cases[] = {
      {"WP %1 %2", "WP \"a b\" x"},
      {"%0 %3 %9.", "GO.BAT  ."},   // missing parameters are nothing
      {"100%% %x %", "100% %x %"},  // other percents stay
      {"%10", "\"a b\"0"},          // one digit only
  };
  for (const auto& c : cases) EXPECT_EQ(substitute_parameters(c.line, params), c.result) << c.line;
}

// Both functions cut at the same places, but split_words keeps the quotes and program_arguments
// drops them. A quote inside a word only suspends splitting, so x"a b"y stays one word, and ""
// counts as an empty argument.
TEST(CommandLineTest, WordsSplitAtBlanksOutsideQuotes) {
  const struct {
    std::string text;
    Words raw, args;
  } cases[] = {
      {"  a\tb  c ", {"a", "b", "c"}, {"a", "b", "c"}},
      {"\"my file.txt\" /Q", {"\"my file.txt\"", "/Q"}, {"my file.txt", "/Q"}},
      {"x\"a b\"y \"\"", {"x\"a b\"y", "\"\""}, {"xa by", ""}},
      {"\"open", {"\"open"}, {"open"}},  // an unclosed quote runs to the end
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split_words(c.text), c.raw) << c.text;
    EXPECT_EQ(program_arguments(c.text), c.args) << c.text;
  }
}

// join_arguments has to quote b c and the empty argument, or they would come back as two words and
// as none.
TEST(CommandLineTest, JoinedArgumentsSplitBackTheSame) {
  const std::vector<Words> cases = {{"a", "b c", ""}, {"/c", "D:"}, {}};
  for (const auto& args : cases) EXPECT_EQ(program_arguments(join_arguments(args)), args);
  // Quotes are not kept; an argument of quotes alone is still an argument.
  EXPECT_EQ(program_arguments(join_arguments({"\"", "x\"y", "\"\"", "b"})),
            (Words{"", "xy", "", "b"}));
}

// The tail keeps the blank or slash it starts with. A slash at the very start does not end the
// word, so /X is a name with no tail.
TEST(CommandLineTest, TheCommandWordEndsAtABlankOrASwitch) {
  const struct {
    std::string line, name, tail;
  } cases[] = {
      {"C:\\WP51\\WP.EXE /R", "C:\\WP51\\WP.EXE", " /R"},
      {"WP.EXE/R", "WP.EXE", "/R"},
      {"\"C:\\My Progs\\X.EXE\" a", "C:\\My Progs\\X.EXE", " a"},
      {"/X", "/X", ""},
      {"tqm", "tqm", ""},
  };
  for (const auto& c : cases) {
    const auto word = split_command(c.line);
    EXPECT_EQ(word.name, c.name) << c.line;
    EXPECT_EQ(word.tail, c.tail) << c.line;
  }
}

// The letters alone are not enough: CDX.EXE goes on with a letter after CD and does not match,
// while cd\WP51 and echo. do, with the delimiter kept in the tail.
TEST(CommandLineTest, InternalCommandsAreKnownByTheirNameAndADelimiter) {
  const struct {
    std::string line;
    std::string_view command;  // "" for none
    std::string tail;
  } cases[] = {
      {"cd\\WP51", "CD", "\\WP51"},
      {"CD..", "CD", ".."},
      {"echo.", "ECHO", "."},
      {"ECHO OFF", "ECHO", " OFF"},
      {"call X.BAT", "CALL", " X.BAT"},
      {"CLS", "CLS", ""},
      {"CDX.EXE", "", ""},
      {"echoes", "", ""},
      {"REMOVE.EXE", "", ""},
  };
  for (const auto& c : cases) {
    const auto match = match_internal(c.line);
    EXPECT_EQ(match.command ? match.command->name : "", c.command) << c.line;
    if (match.command) {
      EXPECT_EQ(match.tail, c.tail) << c.line;
    }
  }
}

// Blanks around a directory go and empty pieces are dropped, so the ;; adds no entry.
TEST(CommandLineTest, TheSearchPathSplitsAtSemicolons) {
  EXPECT_EQ(split_search_path("C:\\; C:\\DOS ;;D:\\UTIL"), (Words{"C:\\", "C:\\DOS", "D:\\UTIL"}));
  EXPECT_TRUE(split_search_path("").empty());
}

// A single minor digit counts as tens, so 3.3 is 3.30. Text that is missing, malformed or out of
// range, such as 6, 3.200 or 1.25, gives 6.22.
TEST(DosVersionTest, TheSettingGivesTheVersionOrTheDefault) {
  const struct {
    const char* text;
    int major, minor;
  } cases[] = {
      {"3.20", 3, 20}, {"6.22", 6, 22},  {"3.3", 3, 30},   {"10.00", 10, 0},
      {"2.11", 2, 11}, {nullptr, 6, 22}, {"", 6, 22},      {"6", 6, 22},
      {"x.y", 6, 22},  {"1.25", 6, 22},  {"3.200", 6, 22}, {"-3.2", 6, 22},
  };
  for (const auto& c : cases) {
    const auto v = parse_dos_version(c.text);
    EXPECT_EQ(v.major * 100 + v.minor, c.major * 100 + c.minor) << (c.text ? c.text : "(null)");
  }
}

// The last part of the path decides, in capitals or not: X.BAT as a folder does not count, nor
// does BAT without a dot or COMMAND with the extension EXE.
TEST(DosVersionTest, BatchFilesAndTheInterpreterAreTheInterpretersOwn) {
  for (const char* path : {"C:\\GO.BAT", "go.bat", "COMMAND", "C:\\DOS\\command.com"})
    EXPECT_TRUE(runs_in_interpreter(path)) << path;
  for (const char* path : {"C:\\GO.EXE", "BAT", "C:\\COMMAND.EXE", "C:\\X.BAT\\Y"})
    EXPECT_FALSE(runs_in_interpreter(path)) << path;
}

}  // namespace
}  // namespace tq::platform::command
