// The command interpreter: the stand-in for COMMAND.COM that runs TQM.BAT,
// tqsys.bat and users' small batch files.
//
// It understands drive changes (C:), the internal commands of
// internal_commands.h, programs with arguments (found as program_search.h
// describes and started through the machine's loader), batch files and
// COMMAND /C. A bare batch name passes control to that batch file and never
// comes back; CALL runs it and returns. Batch files are read a line at a
// time from the disk (batch_file.h); Ctrl-C between two lines offers to stop
// them. Nothing is ever handed to a host shell: every program gets an
// argument vector.
//
// Not DOS syntax, but kept for users' batch files: a quoted run of words is
// one argument (command_line.h). Redirection and pipes are not supported;
// their characters reach the program as ordinary text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command/console_mirror.h"
#include "platform/command/environment.h"
#include "platform/exec/exec.h"

namespace tq::platform {
class Machine;
}

namespace tq::platform::command {

class CommandInterpreter {
 public:
  // The machine must outlive the interpreter and have its disk and loader
  // attached. The interpreter's own output (ECHO, PAUSE, the echoed batch
  // lines, its messages) goes onto the machine's screen the way DOS output
  // appears, and also to `mirror` when there is one; the mirror must outlive
  // the interpreter and is handed on to the interpreters it nests.
  // Its environment is the booted machine's, with the loader's PATH.
  explicit CommandInterpreter(Machine& machine, ConsoleMirror* mirror = nullptr);
  // A nested interpreter: a copy of its parent's environment.
  CommandInterpreter(Machine& machine, ConsoleMirror* mirror, DosEnvironment environment);

  // One command line as typed at the prompt (no %n parameters). A batch file
  // it names runs to its end, through every batch file it passes control to.
  // loaded is false when the command could not be found or loaded; the exit
  // code is the last program's.
  ExecResult run_line(std::string_view line);
  // A batch file by its DOS path: %0 is the path, %1.. the arguments.
  ExecResult run_batch(const std::string& dos_path, const std::vector<std::string>& args);
  // A program file that the interpreter runs itself, as a loader hands it
  // over: a batch file, or COMMAND.COM with its arguments ("/C", "X", ...).
  ExecResult run_script(const std::string& dos_path, const std::vector<std::string>& args);

  // --- for the internal commands ---
  Machine& machine() { return *machine_; }
  void write(std::string_view text);
  // CLS: a blank screen, the cursor at its top-left.
  void clear_screen();
  bool echo_on() const { return echo_; }
  void set_echo(bool on) { echo_ = on; }
  // CALL: runs the command; a batch file it names returns here when it ends.
  void call(std::string_view line);
  // COMMAND with its command tail: /C runs the rest in a fresh interpreter;
  // without it, a fresh interpreter takes typed commands at its prompt
  // until EXIT.
  void run_nested(std::string_view tail);
  // EXIT: ends every batch file and the interpreter's run.
  void request_exit() { exit_requested_ = true; }
  bool exit_requested() const { return exit_requested_; }
  // What the prompt shows: "C:\TQMENU>".
  std::string prompt() const;
  // SET, PATH and the %NAME% of batch lines.
  DosEnvironment& environment() { return env_; }
  // Whether a batch file is running (rather than a line typed at the prompt).
  bool in_batch() const { return !frames_.empty(); }

 private:
  struct Frame {
    std::string path;                 // full DOS path of the batch file
    std::vector<std::string> params;  // %0, %1, ...
    int64_t position = 0;             // where the next line starts
  };

  void run_frames();
  void run_prompt();
  void execute_batch_line(const std::string& text);
  void run_command(std::string_view line, bool as_call);
  void start_batch(const std::string& path, std::vector<std::string> params, bool as_call);
  void report_not_found();

  Machine* machine_;
  ConsoleMirror* mirror_;
  DosEnvironment env_;
  std::vector<Frame> frames_;
  bool running_frames_ = false;
  bool echo_ = true;
  bool exit_requested_ = false;
  ExecResult last_{true, 0};
};

}  // namespace tq::platform::command
