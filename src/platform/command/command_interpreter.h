// The command interpreter: the stand-in for COMMAND.COM that runs TQM.BAT,
// tqsys.bat and users' batch files.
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
// The batch language (batch_commands.h): IF [NOT] ERRORLEVEL n, IF [NOT]
// EXIST, IF [NOT] a==b, GOTO and :labels, FOR %%x IN (set) DO, SHIFT,
// %0..%9. A line's redirections (<, >, >>) and pipes (|) are taken off first
// (redirection.h) and apply to the whole line, internal commands and
// programs alike; a pipe runs one side after the other through a file, as
// DOS does. The ERRORLEVEL is the exit code of the last program run.
//
// The menu's hand-off batch (the disk view's hand-off file TQSYS.BAT): a
// program it starts that cannot be started or that ends with a status
// other than 0 is reported on one line, and the batch waits for a key, so
// that the menu coming back does not hide it; so is one it starts through
// COMMAND /C. The programs of batch files it calls are their own, but what
// they could not start or find ("Bad command or file name") is kept on the
// screen by a key once that batch file ends.
//
// Not DOS syntax, but kept for users' batch files: a quoted run of words is
// one argument (command_line.h), and redirection characters inside quotes
// are plain text.
#pragma once

#include <cstdint>
#include <optional>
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

struct PipeStage;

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
  // Standard output: the screen (and the mirror), or where the line's
  // redirection or pipe sends it.
  void write(std::string_view text);
  // The interpreter's own messages: always on the screen, as DOS writes
  // them to the console whatever the output is redirected to.
  void write_console(std::string_view text);
  // Standard input: a key, or a line echoed as it is typed, from the
  // keyboard or from the redirected input (whose end gives Enter, and no
  // line).
  int read_key();
  std::optional<std::string> read_line();
  // CLS: a blank screen, the cursor at its top-left.
  void clear_screen();
  bool echo_on() const { return echo_; }
  void set_echo(bool on) { echo_ = on; }
  // CALL: runs the command; a batch file it names returns here when it ends.
  void call(std::string_view line);
  // The command of an IF or a FOR: run as a line of its own, without
  // redirections of its own (those of the whole line apply).
  void run_inner(std::string_view command);
  // FOR: a command as a batch line echoes, when echo is on and the line
  // was not quietened with "@".
  void echo_command(std::string_view text);
  // COMMAND with its command tail: /C runs the rest in a fresh interpreter;
  // without it, a fresh interpreter takes typed commands at its prompt
  // until EXIT.
  void run_nested(std::string_view tail);
  // EXIT: ends every batch file and the interpreter's run.
  void request_exit() { exit_requested_ = true; }
  bool exit_requested() const { return exit_requested_; }
  // Whether the batch files of the last run_line ended by Ctrl-C and "Y"
  // to "Terminate batch job (Y/N)?".
  bool batch_stopped() const { return batch_stopped_; }
  // What the prompt shows: "C:\TQMENU>".
  std::string prompt() const;
  // SET, PATH and the %NAME% of batch lines.
  DosEnvironment& environment() { return env_; }
  // Whether a batch file is running (rather than a line typed at the prompt).
  bool in_batch() const { return !frames_.empty(); }
  // The exit code of the last program run (IF ERRORLEVEL).
  int errorlevel() const { return errorlevel_; }
  // GOTO: the running batch file goes on after the label; a missing label
  // says so and ends the batch file. Nothing outside a batch file.
  void go_to(std::string_view label);
  // SHIFT: %1 becomes %0, %2 becomes %1, ...; %9 takes the next argument.
  void shift_parameters();

 private:
  struct Frame {
    std::string path;                 // full DOS path of the batch file
    std::vector<std::string> params;  // %0, %1, ...
    int64_t position = 0;             // where the next line starts
    int errors_before = 0;            // errors_said_ when it started
  };
  // Standard input read by the internal commands from a redirected file.
  struct InputText {
    std::string path;  // the file whose text it is ("" for none read)
    std::string text;
    size_t at = 0;
  };

  void run_frames();
  void run_prompt();
  void execute_batch_line(const std::string& text);
  // A whole line: its redirections and pipes, then each command.
  void run_redirected(std::string_view line);
  bool run_pipeline(const std::vector<PipeStage>& stages);
  void run_command(std::string_view line, bool as_call);
  void run_program(const std::string& name, const std::string& path, bool host,
                   std::string_view tail);
  void start_batch(const std::string& path, std::vector<std::string> params, bool as_call);
  void report_not_found(const std::string& name);
  // In the hand-off batch: the failure of `name` on one line, then a key.
  bool in_hand_off() const;
  void report_hand_off_failure(const std::string& name, const ExecResult& result);
  void wait_for_a_key();
  // The running batch file has ended: off the stack. What a batch file the
  // hand-off called could not start or find is kept readable by a key.
  void end_batch();
  std::optional<int> next_input_char();

  Machine* machine_;
  ConsoleMirror* mirror_;
  DosEnvironment env_;
  std::vector<Frame> frames_;
  bool running_frames_ = false;
  bool echo_ = true;
  bool line_quiet_ = false;  // the running batch line began with "@"
  bool exit_requested_ = false;
  bool batch_stopped_ = false;
  // COMMAND /C of the hand-off batch: its own line reports as the hand-off.
  bool for_hand_off_ = false;
  // How many times a command or a label was not found, a batch file missing.
  int errors_said_ = 0;
  int errorlevel_ = 0;
  InputText input_;
  ExecResult last_{true, 0};
};

}  // namespace tq::platform::command
