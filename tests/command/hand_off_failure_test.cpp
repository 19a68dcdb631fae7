// The menu's hand-off batch on the sim machine: a program it starts that
// fails is reported, and the batch waits for a key before the menu comes
// back over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter_rig.h"

namespace tq::platform::command {
namespace {

class HandOffFailureTest : public InterpreterTest {
 protected:
  HandOffFailureTest() {
    rig.exec.add_program("C:\\RET.EXE", [](Machine&, const Args& args) {
      return args.size() > 1 ? std::stoi(args[1]) : 0;
    });
    rig.exec.add_program("C:\\TQMENU\\TQMENU.EXE", [](Machine&, const Args&) { return 5; });
    put("TQMENU/.keep", "");
  }
  // The hand-off batch as the menu writes it, its program line given; the
  // loader batch that runs it; a run of the loop until the menu.
  void hand_off(std::string_view program_line) {
    put("TQMENU/TQSYS.BAT",
        dos_lines({" ECHO OFF     ", "C:", "cd\\", program_line, "C:", "cd\\TQMENU", "ECHO back"}));
  }
};

TEST_F(HandOffFailureTest, AFailureIsSaidAndWaitsForAKey) {
  put("TQM.BAT", dos_lines({"@ECHO OFF", "C:", "CD\\TQMENU", "tqmenu.exe", "tqsys.bat"}));
  struct Case {
    std::string_view line;
    std::string_view said;
  };
  const std::vector<Case> cases = {
      {"RET.EXE 3", "RET.EXE ended with status 3\n"},
      {"C:\\RET 255 x", "C:\\RET ended with status 255\n"},
      {"NOSUCH.EXE /X", "Bad command or file name\n"},
      {"call C:\\NONE.BAT", "Bad command or file name\n"},
      // The hand-off of DOS before CALL.
      {"command /c C:\\NONE.BAT", "Bad command or file name\n"},
      {"COMMAND /C RET 3", "RET ended with status 3\n"},
  };
  for (const auto& c : cases) {
    hand_off(c.line);
    out.clear();
    // A key typed ahead does not take the message away; the next one does.
    rig.machine.keyboard.push(keystroke_of_char('a'));
    rig.host.press("x");
    EXPECT_FALSE(rig.run([&] { run("TQM"); })) << c.line;
    EXPECT_EQ(out, std::string(c.said) + "Press any key to continue . . .\nback\n") << c.line;
    EXPECT_TRUE(rig.host.script_empty());
    // Without the key the batch stays waiting.
    out.clear();
    EXPECT_TRUE(rig.run([&] { run("TQM"); })) << c.line;
    EXPECT_EQ(out, std::string(c.said) + "Press any key to continue . . .") << c.line;
  }
}

// A status of 0 goes on at once; programs of other batch files (the loader
// batch's menu, a user's batch file, one the hand-off calls) keep their
// status to themselves, as batch files test it with IF ERRORLEVEL. What a
// called batch file could not start is said there, and the hand-off waits
// for a key once that batch file has ended.
TEST_F(HandOffFailureTest, CalledBatchFilesKeepTheirStatusButNotTheirErrors) {
  put("TQM.BAT", dos_lines({"@ECHO OFF", "C:", "CD\\TQMENU", "tqmenu.exe", "tqsys.bat"}));
  put("USER.BAT", dos_lines({"@RET 2", "@ECHO user"}));
  put("GO.BAT", dos_lines({"@RET 4", "@NOSUCH", "@ECHO go"}));
  put("LOST.BAT", dos_lines({"@GOTO nowhere"}));
  put("NEXT.BAT", dos_lines({"@USER"}));  // passes control on, never comes back
  constexpr std::string_view kWait = "Press any key to continue . . .\n";
  struct Case {
    std::string_view line;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"RET 0", "back\n"},
      {"call C:\\USER.BAT", "user\nback\n"},
      {"call C:\\NEXT.BAT", "user\nback\n"},
      {"call C:\\GO.BAT", "Bad command or file name\ngo\n" + std::string(kWait) + "back\n"},
      {"command /c C:\\GO.BAT", "Bad command or file name\ngo\n" + std::string(kWait) + "back\n"},
      {"call C:\\LOST.BAT", "Label not found\n" + std::string(kWait) + "back\n"},
  };
  for (const auto& c : cases) {
    hand_off(c.line);
    out.clear();
    // The one key a wait takes; without a wait none is read.
    if (c.said.find(kWait) != std::string::npos) rig.host.press("x");
    EXPECT_FALSE(rig.run([&] { run("TQM"); })) << c.line << " waits for a key";
    EXPECT_EQ(out, c.said) << c.line;
    EXPECT_TRUE(rig.host.script_empty()) << c.line;
  }
  // Outside the hand-off nothing waits.
  out.clear();
  run("GO");
  EXPECT_EQ(out, "Bad command or file name\ngo\n");
}

}  // namespace
}  // namespace tq::platform::command
