// The command interpreter on the sim machine: batch files on a temporary
// drive, fake programs that record how they were started.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "interpreter_rig.h"

namespace tq::platform::command {
namespace {

// The loop of the menu system: TQM.BAT runs the menu, then passes control to
// the tqsys.bat that the menu wrote; that one runs the program and TQM.BAT
// again. A menu that writes an empty tqsys.bat ends the loop.
TEST_F(InterpreterTest, TheMenuLoopRunsUntilAnEmptyTqsysBat) {
  put("TQM.BAT", dos_lines({"ECHO OFF", "C:", "CD\\TQMENU", "tqmenu.exe", "tqsys.bat"}));
  const std::vector<std::string> hand_offs = {
      dos_lines({" ECHO OFF     ", "C:", "cd\\WP51", "WP.EXE", "C:", "cd\\", "tqm"}),
      dos_lines(
          {" ECHO OFF     ", "C:", "cd\\UTIL", "call C:\\UTIL\\GO.BAT /Q", "C:", "cd\\", "tqm"}),
      dos_lines({""}),
  };
  size_t menu_runs = 0;
  std::vector<std::string> menu_arg0;
  rig.exec.add_program("C:\\TQMENU\\TQMENU.EXE", [&](Machine& m, const Args& args) {
    menu_arg0.push_back(args.at(0));
    const auto& batch = hand_offs.at(std::min(menu_runs++, hand_offs.size() - 1));
    EXPECT_EQ(m.disk().write_file("tqsys.bat", batch, FileMode::binary), DosError::none);
    return 0;
  });
  add_recorder("C:\\WP51\\WP.EXE");
  add_recorder("C:\\UTIL\\TOOL.EXE");
  put("UTIL/GO.BAT", dos_lines({"C:\\UTIL\\TOOL.EXE %1"}));
  put("WP51/.keep", "");
  put("TQMENU/.keep", "");

  const auto result = run("TQM");

  EXPECT_TRUE(result.loaded);
  EXPECT_EQ(rig.exec.started_paths(),
            (Args{"C:\\TQMENU\\TQMENU.EXE", "C:\\WP51\\WP.EXE", "C:\\TQMENU\\TQMENU.EXE",
                  "C:\\UTIL\\TOOL.EXE", "C:\\TQMENU\\TQMENU.EXE"}));
  EXPECT_EQ(menu_arg0, Args(3, "C:\\TQMENU\\TQMENU.EXE"));
  EXPECT_EQ(seen_cwd, (Args{"C:\\WP51", "C:\\UTIL"}));
  EXPECT_EQ(args_of(3), Args{"/Q"});
  EXPECT_EQ(rig.disk.current_path(), "C:\\TQMENU") << "the user is left in the installation";
  EXPECT_EQ(out, "\nC:\\>ECHO OFF\n") << "only the first line is echoed";
  EXPECT_TRUE(shell.echo_on()) << "at the prompt again, echo is on";
}

TEST_F(InterpreterTest, CallReturnsAndABareBatchNamePassesControlForGood) {
  put("A.BAT", dos_lines({"@ECHO OFF", "call B.BAT", "ECHO after call", "C.BAT", "ECHO never"}));
  put("B.BAT", dos_lines({"ECHO in b"}));
  put("C.BAT", dos_lines({"ECHO in c"}));
  run("A");
  EXPECT_EQ(out, "in b\nafter call\nin c\n");
}

TEST_F(InterpreterTest, ParametersKeepQuotedWordsTogether) {
  add_recorder("C:\\BIN\\TOOL.EXE");
  put("ARGS.BAT", dos_lines({"@ECHO OFF", "C:\\BIN\\TOOL.EXE %1 x%2 %3", "ECHO %0 %1 100%%",
                             "C:\\BIN\\TOOL.EXE\t \"a  b\"c  /X"}));
  const auto result = run("args.bat \"my file.txt\" second");
  ASSERT_EQ(rig.exec.starts().size(), 2u);
  EXPECT_EQ(args_of(0), (Args{"my file.txt", "xsecond"})) << "a missing %3 is nothing";
  EXPECT_EQ(args_of(1), (Args{"a  bc", "/X"}));
  EXPECT_EQ(out, "args.bat \"my file.txt\" 100%\n");
  EXPECT_EQ(result.exit_code, 2) << "the exit code of the last program";
}

TEST_F(InterpreterTest, ASwitchRightAfterTheProgramNameIsItsArgument) {
  add_recorder("C:\\WP.EXE");
  run("WP.EXE/R memo");
  EXPECT_EQ(args_of(0), (Args{"/R", "memo"}));
}

TEST_F(InterpreterTest, WhatCannotBeFoundIsABadCommandAndTheBatchGoesOn) {
  put("DATA.TXT", "not a program");
  put("BAD.BAT",
      dos_lines({"@ECHO OFF", "NOSUCH", "C:\\NOWHERE\\X.EXE", "DATA.TXT", "ECHO goes on"}));
  run("BAD");
  EXPECT_EQ(
      out,
      "Bad command or file name\nBad command or file name\nBad command or file name\ngoes on\n");
  out.clear();
  EXPECT_FALSE(run("NOSUCH arg").loaded);
  EXPECT_EQ(out, "Bad command or file name\n");
  EXPECT_TRUE(rig.exec.starts().empty());
}

TEST_F(InterpreterTest, ABareNameTriesComExeBatInEachDirectoryBeforeThePath) {
  add_recorder("C:\\TQMENU\\GO.EXE");
  add_recorder("C:\\GO.COM");
  add_recorder("C:\\TQMENU\\SOLO.EXE");
  put("TQMENU/GO.BAT", dos_lines({"ECHO batch"}));
  put("TQMENU/ONLY.BAT", dos_lines({"@ECHO only"}));
  ASSERT_EQ(rig.disk.change_directory("\\TQMENU"), DosError::none);
  run("go");
  run("only");
  rig.disk.change_directory("\\");
  run("solo");  // found along the PATH (C:\;C:\TQMENU)
  EXPECT_EQ(rig.exec.started_paths(), (Args{"C:\\TQMENU\\GO.EXE", "C:\\TQMENU\\SOLO.EXE"}));
  EXPECT_EQ(out, "only\n");
}

TEST_F(InterpreterTest, EchoShowsEachLineWithThePromptUntilEchoOff) {
  put("E.BAT", dos_lines({"ECHO one", "@ECHO two", "ECHO OFF", "ECHO three", "ECHO", "ECHO.",
                          "REM nothing", ":label", "echo on", "ECHO four"}));
  run("E");
  EXPECT_EQ(out,
            "\nC:\\>ECHO one\none\n"
            "two\n"
            "\nC:\\>ECHO OFF\n"
            "three\n"
            "ECHO is off\n"
            "\n"
            "\nC:\\>ECHO four\nfour\n");
}

// The screen gets the output as DOS shows it, with a mirror or without, so
// that the next program finds the screen it would find on DOS.
TEST_F(InterpreterTest, OutputGoesToTheScreenAndToTheMirror) {
  CommandInterpreter on_screen(rig.machine);
  for (auto* interpreter : {&on_screen, &shell}) {
    interpreter->run_line("ECHO Hello there");
    interpreter->run_line("NOSUCH");
    EXPECT_EQ(sim::row_text(rig.machine.video, 1).substr(0, 24), "Hello there             ")
        << rig.dump(1, 3);
    EXPECT_EQ(sim::row_text(rig.machine.video, 2).substr(0, 24), "Bad command or file name");
    interpreter->run_line("CLS");
    EXPECT_EQ(sim::row_text(rig.machine.video, 1), std::string(80, ' '));
    EXPECT_EQ(rig.machine.video.cursor_y(), 1);
  }
  EXPECT_EQ(out, "Hello there\nBad command or file name\n");
  EXPECT_EQ(mirror.clears, 1);
}

TEST_F(InterpreterTest, PauseWaitsForAKey) {
  rig.host.press("x");
  rig.run([&] { run("PAUSE"); });
  EXPECT_EQ(out, "Press any key to continue . . .\n");
  EXPECT_TRUE(rig.host.script_empty());
  out.clear();
  EXPECT_TRUE(rig.run([&] { run("PAUSE"); })) << "no key: the run ends waiting";
}

class DrivesTest : public InterpreterTest {
 protected:
  DrivesTest() : InterpreterTest("CD") {}
};

TEST_F(DrivesTest, DriveAndDirectoryChangesKeepADirectoryPerDrive) {
  put("UTIL/OLD/.keep", "", 'D');
  put("TQMENU/.keep", "");
  put("MOVE.BAT", dos_lines({"@ECHO OFF", "D:", "cd\\UTIL\\OLD", "cd..", "C:", "CD\\TQMENU",
                             "D:", "CD", "cd C:", "Q:", "cd\\NOWHERE"}));
  run("MOVE");
  EXPECT_EQ(rig.disk.current_path(), "D:\\UTIL");
  EXPECT_EQ(rig.disk.current_directory(3).value, "TQMENU");
  EXPECT_EQ(out, "D:\\UTIL\nC:\\TQMENU\nInvalid drive specification\nInvalid directory\n");
  out.clear();
  run("cd\\");
  EXPECT_EQ(rig.disk.current_path(), "D:\\");
}

TEST_F(DrivesTest, CommandSlashCRunsOneLineInANestedInterpreter) {
  add_recorder("D:\\UTIL\\TOOL.EXE");
  put("UTIL/GO.BAT", dos_lines({"D:\\UTIL\\TOOL.EXE %1", "ECHO OFF"}), 'D');
  // The old-DOS form of tqsys.bat starts a batch file through COMMAND /C:
  // the nested interpreter comes back, and its ECHO OFF stays its own.
  put("T.BAT", dos_lines({"@ECHO OFF", "command /c D:\\UTIL\\GO.BAT /Q", "ECHO back",
                          "COMMAND.COM /E:512 /C D:"}));
  run("T");
  EXPECT_EQ(args_of(0), Args{"/Q"});
  EXPECT_EQ(out, "\nC:\\>D:\\UTIL\\TOOL.EXE /Q\n\nC:\\>ECHO OFF\nback\n");
  EXPECT_EQ(rig.disk.current_path(), "D:\\") << "a nested interpreter changes the drive for all";
}

// What the menu program does for a direct run and for a batch file: run the
// interpreter and the batch file through the loader.
TEST_F(DrivesTest, TheLoaderRunsBatchFilesAndTheInterpreter) {
  put("X.BAT", dos_lines({"@ECHO %1=%2"}));
  rig.exec.run("C:\\COMMAND.COM", {"/c", "D:"});
  EXPECT_EQ(rig.disk.current_path(), "D:\\");
  const auto result = rig.exec.run("C:\\X.BAT", {"a b", "c"});
  EXPECT_TRUE(result.loaded);
  EXPECT_EQ(sim::row_text(rig.machine.video, 1).substr(0, 9), "\"a b\"=c  ") << rig.dump(1, 2);
  EXPECT_FALSE(rig.exec.run("C:\\NONE.BAT", {}).loaded);
  EXPECT_FALSE(rig.exec.run("C:\\NONE.EXE", {}).loaded);
}

// Batch files are read a line at a time from the disk: what a program
// changes in the running batch file is what runs next.
TEST_F(InterpreterTest, TheBatchFileIsReadAfreshForEveryLine) {
  rig.exec.add_program("C:\\ADD.EXE", [&](Machine& m, const Args&) {
    auto text = m.disk().read_file("RUN.BAT", FileMode::binary).value;
    m.disk().write_file("RUN.BAT", text + "ECHO appended\r\n", FileMode::binary);
    return 0;
  });
  rig.exec.add_program("C:\\ZAP.EXE", [&](Machine& m, const Args&) {
    m.disk().remove("RUN.BAT");
    return 0;
  });
  put("RUN.BAT", dos_lines({"@ECHO OFF", "ADD.EXE"}));
  run("RUN");
  EXPECT_EQ(out, "appended\n");
  out.clear();
  put("RUN.BAT", dos_lines({"@ECHO OFF", "ZAP.EXE", "ECHO gone"}));
  run("RUN");
  EXPECT_EQ(out, "Batch file missing\n");
}

TEST_F(InterpreterTest, LineEndsAndTheEndMark) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"@ECHO a\n@ECHO b", "a\nb\n"},                   // LF only, no end on the last line
      {"@ECHO a\r\n\x1A@ECHO b\r\n", "a\n"},            // 1Ah ends the file
      {"@ECHO a\x1A\r\n@ECHO b\r\n", "a\n"},            // also inside a line
      {"\r\n\r\n  @ECHO  spaced  \r\n", "spaced  \n"},  // empty lines; blanks around
      {"", ""},
  };
  for (const auto& c : cases) {
    put("L.BAT", c.bytes);
    out.clear();
    run("L");
    EXPECT_EQ(out, c.shown) << testing::PrintToString(c.bytes);
  }
}

// COMMAND without /C is a DOS prompt: typed lines run until EXIT.
TEST_F(InterpreterTest, CommandAloneTakesTypedCommandsUntilExit) {
  rig.host.type("ECHO tpyed").keys({"Backspace", "Backspace", "Backspace", "Backspace"});
  rig.host.type("yped").press("Enter").type("junk").press("Escape").type("exit").press("Enter");
  EXPECT_FALSE(rig.run([&] { run("C:\\COMMAND.COM"); }));
  EXPECT_EQ(out,
            "\nC:\\>ECHO tpyed\b \b\b \b\b \b\b \byped\ntyped\n"
            "\nC:\\>junk\\\nexit\n");
}

// Ctrl-C pressed while a batch file runs is seen between two lines; keys
// typed ahead otherwise stay for the programs, in their order.
TEST_F(InterpreterTest, CtrlCOffersToStopABatchLoop) {
  int hits = 0;
  rig.exec.add_program("C:\\HIT.EXE", [&](Machine& m, const Args&) {
    if (++hits % 3 == 0) m.keyboard.push(keystroke_of_code(3));
    return 0;
  });
  put("LOOP.BAT", dos_lines({"@ECHO OFF", "HIT", "LOOP"}));
  rig.host.keys({"x", "n", "Y"});
  run("LOOP");
  EXPECT_EQ(hits, 6);
  EXPECT_EQ(out, "^C\nTerminate batch job (Y/N)? n\n^C\nTerminate batch job (Y/N)? Y\n");
  EXPECT_TRUE(shell.batch_stopped());
  // The next line, a batch file or not, starts unstopped (tqm runs TQM again
  // only after a stop: a TQM.BAT gone since must not loop).
  run("NOSUCH");
  EXPECT_FALSE(shell.batch_stopped());
}

TEST_F(InterpreterTest, KeysTypedAheadReachTheNextProgram) {
  std::string taken;
  rig.exec.add_program("C:\\PUSH.EXE", [&](Machine& m, const Args&) {
    m.keyboard.push(keystroke_of_code(key::kF1));
    m.keyboard.push(keystroke_of_char('a'));
    return 0;
  });
  rig.exec.add_program("C:\\TAKE.EXE", [&](Machine& m, const Args&) {
    while (m.keyboard.key_waiting()) taken += std::to_string(m.keyboard.read_key()) + " ";
    return 0;
  });
  put("T.BAT", dos_lines({"@ECHO OFF", "PUSH", "REM", "TAKE"}));
  run("T");
  EXPECT_EQ(taken, std::to_string(key::kF1) + " 97 ");
}

TEST_F(InterpreterTest, ExitEndsEveryBatchFile) {
  put("A.BAT", dos_lines({"@ECHO OFF", "call B", "ECHO not after exit"}));
  put("B.BAT", dos_lines({"EXIT", "ECHO not in b"}));
  run("A");
  EXPECT_EQ(out, "");
  EXPECT_TRUE(shell.exit_requested());
}

}  // namespace
}  // namespace tq::platform::command
