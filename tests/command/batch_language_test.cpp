// The batch language on the sim machine: IF, GOTO, FOR, SHIFT, the
// ERRORLEVEL, redirection and pipes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter_rig.h"

namespace tq::platform::command {
namespace {

class BatchLanguageTest : public InterpreterTest {
 protected:
  BatchLanguageTest() {
    // RET n: ends with exit code n.
    rig.exec.add_program("C:\\RET.EXE", [](Machine&, const Args& args) {
      return args.size() > 1 ? std::stoi(args[1]) : 0;
    });
  }
  // Runs the lines as a batch file with ECHO OFF; the output.
  std::string batch(std::initializer_list<std::string_view> lines, std::string_view args = "") {
    std::string text = "@ECHO OFF\r\n" + dos_lines(lines);
    put("T.BAT", text);
    out.clear();
    run("T " + std::string(args));
    return out;
  }
  std::string file(std::string_view name) { return rig.file_bytes(name).value_or("<missing>"); }
  // The names of the pipe files in a folder, each with a blank after it.
  std::string pipe_files(const std::string& folder = "C:\\") {
    std::string names;
    FindState state;
    for (auto e = rig.disk.find_first(folder + "*.$$$", 0, state); e == DosError::none;
         e = rig.disk.find_next(state))
      names += state.found().name + " ";
    return names;
  }
};

TEST_F(BatchLanguageTest, IfTestsTheErrorlevelFilesAndTexts) {
  put("A.TXT", "a");
  put("SUB/B.TXT", "b");
  struct Case {
    std::string_view line;
    std::string_view shown;
  };
  const std::vector<Case> cases = {
      // ERRORLEVEL n holds for an exit code of n or more.
      {"IF ERRORLEVEL 3 ECHO yes", "yes\n"},
      {"IF ERRORLEVEL 4 ECHO yes", ""},
      {"IF NOT ERRORLEVEL 4 ECHO yes", "yes\n"},
      {"if errorlevel 0 echo yes", "yes\n"},
      {"IF EXIST A.TXT ECHO yes", "yes\n"},
      {"IF EXIST sub\\*.t?t ECHO yes", "yes\n"},
      {"IF NOT EXIST NONE.TXT ECHO yes", "yes\n"},
      {"IF EXIST SUB ECHO yes", ""},  // a folder is not a file
      {"IF EXIST SUB\\NUL ECHO yes", "yes\n"},
      {"IF EXIST NONE\\NUL ECHO yes", ""},
      {"IF EXIST C:\\NUL ECHO yes", "yes\n"},
      {"IF EXIST Q:\\NUL ECHO yes", ""},
      {"IF \"%1\"==\"\" ECHO yes", "yes\n"},
      {"IF %0==T ECHO yes", "yes\n"},
      {"IF %0==t ECHO yes", ""},  // texts compare with their case
      {"IF x == x ECHO yes", "yes\n"},
      {"IF NOT a==b IF b==b ECHO yes", "yes\n"},
      {"IF ERRORLEVEL x ECHO yes", "Syntax error\n"},
      {"IF ==x ECHO yes", "Syntax error\n"},
      {"IF a==a", "Syntax error\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(batch({"RET 3", c.line}), c.shown) << c.line;
}

// Labels compare by their first 8 characters in any case; SHIFT reaches
// arguments past %9.
TEST_F(BatchLanguageTest, GotoAndShiftWalkTheArguments) {
  EXPECT_EQ(batch({":NextWord1", "IF \"%1\"==\"\" GOTO AllDone", "ECHO %1", "SHIFT",
                   "GOTO nextwordX", ":alldone", "ECHO %0 done"},
                  "1 2 3 4 5 6 7 8 9 10 11"),
            "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n11 done\n");
}

TEST_F(BatchLanguageTest, AMissingLabelEndsThatBatchFileOnly) {
  put("B.BAT", dos_lines({"GOTO nowhere", "ECHO not in b"}));
  EXPECT_EQ(batch({"CALL B", "ECHO back", "GOTO :gone", "ECHO not in t"}),
            "Label not found\nback\nLabel not found\n");
  out.clear();
  run("GOTO x");
  EXPECT_EQ(out, "") << "at the prompt GOTO does nothing";
}

TEST_F(BatchLanguageTest, ForRunsACommandForEachWordOrMatchingFile) {
  put("B.TXT", "");
  put("A.TXT", "");
  put("C.DAT", "");
  put("SUB/D.TXT", "");
  EXPECT_EQ(batch({"FOR %%f IN (*.txt C.DAT,x;SUB\\*.TXT NONE.*) DO ECHO [%%f]"}),
            "[A.TXT]\n[B.TXT]\n[C.DAT]\n[x]\n[SUB\\D.TXT]\n");
  EXPECT_EQ(batch({"FOR %%a IN (1 2) DO FOR %%b IN (3) DO ECHO x", "FOR %%a (1) DO ECHO x",
                   "FOR %%a IN (1) ECHO x"}),
            "FOR cannot be nested\nSyntax error\nSyntax error\n");
  out.clear();
  run("for %x in (one two) do echo %x");
  EXPECT_EQ(out, "one\ntwo\n") << "at the prompt the variable has one %";
  // With echo on, each command is shown as it runs.
  put("E.BAT", dos_lines({"FOR %%x IN (a b) DO REM %%x"}));
  out.clear();
  run("E");
  EXPECT_EQ(out,
            "\nC:\\>FOR %x IN (a b) DO REM %x\n"
            "\nC:\\>REM a\n"
            "\nC:\\>REM b\n");
}

TEST_F(BatchLanguageTest, OutputGoesToFilesAndNul) {
  EXPECT_EQ(batch({"ECHO one > OUT.TXT", "ECHO two>>out.txt", "TYPE OUT.TXT >> out.txt",
                   "ECHO \"a > b\">>OUT.TXT", "ECHO gone > NUL", "ECHO also gone >C:\\X\\NUL.TXT",
                   "REM > MADE.TXT", "ECHO x |"}),
            "Syntax error\n")
      << "an empty command beside | is wrong";
  EXPECT_EQ(file("OUT.TXT"), "one \r\ntwo\r\none \r\ntwo\r\n\"a > b\"\r\n")
      << "TYPE onto its own end adds what it held once; a quoted > is text";
  EXPECT_FALSE(rig.file_bytes("NUL").has_value());
  EXPECT_FALSE(rig.file_bytes("MADE.TXT").has_value()) << "a remark makes nothing";
  // The interpreter's own messages stay on the screen.
  EXPECT_EQ(batch({"NOSUCH > BAD.TXT", "ECHO x > NODIR\\X.TXT", "ECHO x >", "RET < NONE.TXT"}),
            "Bad command or file name\nFile creation error\nSyntax error\nFile not found\n");
  EXPECT_EQ(file("BAD.TXT"), "");
}

// A program gets its redirections as its standard files; a pipe runs one
// side after the other through a file that is gone afterwards.
TEST_F(BatchLanguageTest, ProgramsAndPipesGetTheirStandardFiles) {
  // UPPER: its standard input in upper case to its standard output.
  rig.exec.add_program("C:\\UPPER.EXE", [](Machine& m, const Args&) {
    const auto& files = m.exec().standard_files();
    EXPECT_EQ(files.input.kind, StandardStream::Kind::file);
    if (files.output.kind != StandardStream::Kind::file) return 0;
    std::string text = m.disk().read_file(files.input.dos_path, FileMode::binary).value;
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto old = m.disk().read_file(files.output.dos_path, FileMode::binary).value;
    EXPECT_EQ(m.disk().write_file(files.output.dos_path, old + text, FileMode::binary),
              DosError::none);
    return 0;
  });
  put("IN.TXT", "from a file\r\n");
  EXPECT_EQ(batch({"UPPER < IN.TXT > OUT.TXT", "ECHO piped | UPPER | UPPER >> OUT.TXT",
                   "TYPE IN.TXT | UPPER > NUL"}),
            "");
  EXPECT_EQ(file("OUT.TXT"), "FROM A FILE\r\nPIPED \r\n");
  const auto& starts = rig.exec.starts();
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts[0].files.input.dos_path, "C:\\IN.TXT");
  EXPECT_EQ(starts[1].files.output.dos_path, starts[2].files.input.dos_path)
      << "one side's output is the next one's input";
  EXPECT_EQ(starts[3].files.output.kind, StandardStream::Kind::null);
  EXPECT_EQ(rig.exec.standard_files().output.kind, StandardStream::Kind::console)
      << "after the line, programs have the console again";
  EXPECT_EQ(pipe_files(), "");
}

// Files of pipes that never ended (a session killed in the middle) stop no
// later pipe, and are left to whoever made them.
TEST_F(BatchLanguageTest, LeftoverPipeFilesStopNoPipe) {
  std::string left;
  for (int n = 1; n <= 9; ++n) {
    put("%PIPE" + std::to_string(n) + ".$$$", "old");
    left += "%PIPE" + std::to_string(n) + ".$$$ ";
  }
  put("TMP/.keep", "");
  EXPECT_EQ(batch({"ECHO one | RET", "SET TEMP=C:\\TMP", "ECHO two | RET"}), "");
  EXPECT_EQ(pipe_files(), left);
  EXPECT_EQ(pipe_files("C:\\TMP\\"), "");
}

// What a command reads from the keyboard comes from its redirected input
// (ECHO's text keeps the blank before the "|", as on DOS).
TEST_F(BatchLanguageTest, InternalCommandsReadTheirInputFromThePipe) {
  put("SUB/A.TXT", "");
  put("SUB/B.TXT", "");
  EXPECT_EQ(batch({"ECHO n | DEL SUB\\*.*", "ECHO y|DEL SUB\\*.*", "PAUSE < NUL"}),
            "All files in directory will be deleted!\nAre you sure (Y/N)?n \n"
            "All files in directory will be deleted!\nAre you sure (Y/N)?y\n"
            "Press any key to continue . . .\n");
  EXPECT_FALSE(rig.file_bytes("SUB/A.TXT").has_value());
  EXPECT_TRUE(rig.host.script_empty());
}

// Commands and programs not found leave the ERRORLEVEL as it was.
TEST_F(BatchLanguageTest, TheErrorlevelIsTheLastProgramsAndSurvivesCommands) {
  EXPECT_EQ(
      batch({"RET 7", "ECHO x > NUL", "NOSUCH", "IF ERRORLEVEL 7 ECHO seven", "RET 0",
             "IF NOT ERRORLEVEL 1 ECHO zero", "COMMAND /C RET 2", "IF ERRORLEVEL 2 ECHO two"}),
      "Bad command or file name\nseven\nzero\ntwo\n");
}

}  // namespace
}  // namespace tq::platform::command
