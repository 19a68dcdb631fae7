#include "menu/launch_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tq::menu {
namespace {

CommandField field(std::string_view text) {
  formats::MenuEntry entry;
  entry.set_command(text);
  return entry.command;
}

struct BatchCase {
  std::string command;
  std::string options;
  bool old_dos;
  std::string expected;  // the whole of tqsys.bat, LF line ends
};

TEST(TqsysBatch, LineByLine) {
  const std::vector<BatchCase> cases{
      {"C:\\WP51\\WP.EXE", "", false, " ECHO OFF     \nC:\ncd\\WP51\nWP.EXE\nC:\ncd\\\ntqm\n"},
      // The run password's mark is not part of the command.
      {"C:\\WP51\\WP.EXE;", "", false, " ECHO OFF     \nC:\ncd\\WP51\nWP.EXE\nC:\ncd\\\ntqm\n"},
      {"D:\\UTIL\\GO.BAT", "", true,
       " ECHO OFF     \nD:\ncd\\UTIL\ncommand /c D:\\UTIL\\GO.BAT\nC:\ncd\\\ntqm\n"},
      {"D:\\UTIL\\GO.BAT", "", false,
       " ECHO OFF     \nD:\ncd\\UTIL\ncall D:\\UTIL\\GO.BAT\nC:\ncd\\\ntqm\n"},
      {"D:\\UTIL\\GO.BAT", "/Q", false,
       " ECHO OFF     \nD:\ncd\\UTIL\ncall D:\\UTIL\\GO.BAT /Q\nC:\ncd\\\ntqm\n"},
      // The options are kept whole, however long.
      {"C:\\X\\ABCDEFGH.EXE /PARAM", "", false,
       " ECHO OFF     \nC:\ncd\\X\nABCDEFGH.EXE /PARAM\nC:\ncd\\\ntqm\n"},
      {"D:\\usr\\bin\\echo one two three four five", "", false,
       " ECHO OFF     \nD:\ncd\\usr\\bin\necho one two three four five\nC:\ncd\\\ntqm\n"},
      // The program path ends at the first blank: a backslash or ".bat" in
      // an option moves neither the directory nor the kind.
      {"D:\\usr\\bin\\vim C:\\NOTES.TXT", "", false,
       " ECHO OFF     \nD:\ncd\\usr\\bin\nvim C:\\NOTES.TXT\nC:\ncd\\\ntqm\n"},
      {"D:\\usr\\bin\\vim C:\\UTIL\\GO.BAT", "-R", false,
       " ECHO OFF     \nD:\ncd\\usr\\bin\nvim C:\\UTIL\\GO.BAT -R\nC:\ncd\\\ntqm\n"},
      // Blanks inside the options stay as typed; a batch file with options.
      {"D:\\USR\\BIN\\HTOP -d  10;", "", false,
       " ECHO OFF     \nD:\ncd\\USR\\BIN\nHTOP -d  10\nC:\ncd\\\ntqm\n"},
      {"D:\\UTIL\\GO.BAT /Q", "/R", false,
       " ECHO OFF     \nD:\ncd\\UTIL\ncall D:\\UTIL\\GO.BAT /Q /R\nC:\ncd\\\ntqm\n"},
      // A DOS entry with its switch joined on, and a host name longer than 8.3.
      {"C:\\WP51\\WP.EXE/X", "", false,
       " ECHO OFF     \nC:\ncd\\WP51\nWP.EXE/X\nC:\ncd\\\ntqm\n"},
      {"D:\\usr\\bin\\update-alternatives", "", false,
       " ECHO OFF     \nD:\ncd\\usr\\bin\nupdate-alternatives\nC:\ncd\\\ntqm\n"},
      {"C:\\WP51\\WP.EXE", "MEMO.TXT", false,
       " ECHO OFF     \nC:\ncd\\WP51\nWP.EXE MEMO.TXT\nC:\ncd\\\ntqm\n"},
      // A program in the root: the directory command is "cd\" alone.
      {"C:\\WP.EXE", "", false, " ECHO OFF     \nC:\ncd\\\nWP.EXE\nC:\ncd\\\ntqm\n"},
      {"e:\\deep\\er\\Run.Bat", "", false,
       " ECHO OFF     \ne:\ncd\\deep\\er\ncall e:\\deep\\er\\Run.Bat\nC:\ncd\\\ntqm\n"},
      // Control bytes in the options or the command add no line and end
      // nothing: Ctrl-J, Ctrl-M, Ctrl-Z and Tab are blanks.
      {"C:\\WP51\\WP.EXE", "x\nD:\\BIN\\BASH", false,
       " ECHO OFF     \nC:\ncd\\WP51\nWP.EXE x D:\\BIN\\BASH\nC:\ncd\\\ntqm\n"},
      {"C:\\WP51\\WP.EXE", "a\rb\x1a" "c\td", false,
       " ECHO OFF     \nC:\ncd\\WP51\nWP.EXE a b c d\nC:\ncd\\\ntqm\n"},
      {"C:\\A\rB\\X\nY.BAT", "", false,
       " ECHO OFF     \nC:\ncd\\A B\ncall C:\\A B\\X Y.BAT\nC:\ncd\\\ntqm\n"},
      // Typed options start no command and write no file: a pipe or a
      // redirection outside quotes is quoted, so the program gets it as text.
      {"C:\\WP51\\WP.EXE", "x | D:\\BIN\\BASH", false,
       " ECHO OFF     \nC:\ncd\\WP51\nWP.EXE x \"|\" D:\\BIN\\BASH\nC:\ncd\\\ntqm\n"},
      {"C:\\UTIL\\GO.BAT", ">C:\\TQMENU\\TQPASS.DAT <x", true,
       " ECHO OFF     \nC:\ncd\\UTIL\ncommand /c C:\\UTIL\\GO.BAT \">\"C:\\TQMENU\\TQPASS.DAT "
       "\"<\"x\nC:\ncd\\\ntqm\n"},
      {"C:\\WP51\\WP.EXE", "\"a|b\" c>>d \"e|", false,
       " ECHO OFF     \nC:\ncd\\WP51\nWP.EXE \"a|b\" c\">\"\">\"d \"e|\nC:\ncd\\\ntqm\n"},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.command + " options '" + c.options + "'");
    const auto command = take_apart_command(field(c.command));
    ASSERT_TRUE(command);
    EXPECT_EQ(tqsys_batch_text(*command, c.options, c.old_dos, 'C'), c.expected);
  }
}

TEST(TqsysBatch, ExitLeavesOneEmptyLine) {
  EXPECT_EQ(exit_batch_text(), "\n");
}

struct KindCase {
  std::string command;
  LaunchKind kind;
  std::string working;
};

TEST(TakeApartCommand, KindAndWorkingCommand) {
  const std::vector<KindCase> cases{
      {"C:\\WP51\\WP.EXE", LaunchKind::program, "C:\\WP51\\WP.EXE"},
      {"C:\\GAMES\\DOOM.EXE|", LaunchKind::direct, "C:\\GAMES\\DOOM.EXE"},
      {"C:\\GAMES\\DOOM.EXE|;", LaunchKind::direct, "C:\\GAMES\\DOOM.EXE"},
      // A batch file with a vertical bar is still a batch file.
      {"C:\\UTIL\\GO.BAT|", LaunchKind::batch, "C:\\UTIL\\GO.BAT"},
      // The mark is found also after a cut.
      {"C:\\UTIL\\GO.EXE;x.bAt", LaunchKind::batch, "C:\\UTIL\\GO.EXE"},
      {"C:\\BATCH\\GO.EXE", LaunchKind::program, "C:\\BATCH\\GO.EXE"},
      {"D:\\BIN\\VIM C:\\GO.BAT|", LaunchKind::direct, "D:\\BIN\\VIM C:\\GO.BAT"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.command);
    const auto command = take_apart_command(field(c.command));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, c.kind);
    EXPECT_EQ(command->working, c.working);
  }
}

TEST(TakeApartCommand, RefusesACommandWithoutABackslash) {
  const std::string far_backslash = std::string(77, 'A') + "\\B.EXE";
  for (const std::string& text : {std::string(), std::string(" "), std::string("WP.EXE"),
                                  std::string("*"), std::string("C:WP.EXE"), far_backslash,
                                  // a backslash only in the options names no directory
                                  std::string("echo C:\\X")}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(take_apart_command(field(text)));
  }
  // The last place that counts is the 77th character.
  EXPECT_TRUE(take_apart_command(field(std::string(76, 'A') + "\\B.EXE")));
}

TEST(TakeApartCommand, TheBatchMarkCountsOnlyWithinTheFirst78Characters) {
  // ".bat" ending on the 78th character marks a batch file; one further on does not.
  const std::string head = "C:\\X\\";
  const std::string last_place = head + std::string(78 - head.size() - 4, 'A') + ".bat";
  const std::string beyond = head + std::string(79 - head.size() - 4, 'A') + ".bat";
  ASSERT_EQ(last_place.size(), 78u);
  const auto inside = take_apart_command(field(last_place));
  const auto outside = take_apart_command(field(beyond));
  ASSERT_TRUE(inside && outside);
  EXPECT_EQ(inside->kind, LaunchKind::batch);
  EXPECT_EQ(outside->kind, LaunchKind::program);
}

TEST(TakeApartCommand, AFullFieldWithoutTerminator) {
  // 80 characters with no zero byte: the working command is all of them.
  std::string text = "C:\\LONG\\" + std::string(72, 'X');
  const auto command = take_apart_command(field(text));
  ASSERT_TRUE(command);
  EXPECT_EQ(command->working, text);
  EXPECT_EQ(command->program_text, std::string(72, 'X'));
  EXPECT_EQ(command->directory_command, "cd\\LONG");
}

}  // namespace
}  // namespace tq::menu
