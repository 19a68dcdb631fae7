// The command interpreter's test rig: the sim machine over a temporary
// drive, the interpreter's output caught as text, fake programs that record
// how they were started.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command/command_interpreter.h"
#include "platform/sim/sim_disk_rig.h"

namespace tq::platform::command {

using sim::SimDiskRig;
using Args = std::vector<std::string>;

// A DOS text file from lines: each ends with CR LF.
inline std::string dos_lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (auto l : lines) out += std::string(l) + "\r\n";
  return out;
}

// The interpreter's output as text, and how often it cleared the screen.
struct TextMirror final : ConsoleMirror {
  explicit TextMirror(std::string& into) : text(&into) {}
  void write(std::string_view t) override { *text += t; }
  void clear() override { ++clears; }
  std::string* text;
  int clears = 0;
};

class InterpreterTest : public ::testing::Test {
 protected:
  explicit InterpreterTest(std::string_view drives = "C") : rig(drives) {}

  // A fake program that notes its arguments and the current directory.
  void add_recorder(const std::string& path) {
    rig.exec.add_program(path, [this](Machine& m, const Args& args) {
      seen_cwd.push_back(m.disk().current_path());
      return static_cast<int>(args.size()) - 1;  // the arguments after argument zero
    });
  }
  void put(std::string_view relative, std::string_view bytes, char drive = 'C') {
    rig.put_file(relative, bytes, drive);
  }
  ExecResult run(std::string_view line) { return shell.run_line(line); }
  Args args_of(size_t start) const { return rig.exec.starts().at(start).args; }

  SimDiskRig rig;
  std::string out;
  TextMirror mirror{out};
  CommandInterpreter shell{rig.machine, &mirror};
  std::vector<std::string> seen_cwd;
};

}  // namespace tq::platform::command
