/*
 * Runs command lines, typed or read from batch files. Both kinds reach run_command, which tries a
 * drive change, then an internal command, then a search for a file. Batch files are frames on a
 * stack that a single run_frames loop works through; a batch file started from inside that loop
 * only changes the stack. The result of the last program travels back to the callers in last_.
 * COMMAND builds a separate interpreter with its own stack, exit flag and copy of the environment.
 */
#include "platform/command/command_interpreter.h"

#include "platform/command/batch_file.h"
#include "platform/command/command_line.h"
#include "platform/command/console_input.h"
#include "platform/command/internal_commands.h"
#include "platform/command/program_search.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"

namespace tq::platform::command {

namespace {

std::string_view trim_front(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  s = trim_front(s);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// "C:" alone on a line: a drive change.
bool is_drive_change(std::string_view line) {
  return line.size() == 2 && line[1] == ':' &&
         ((line[0] >= 'A' && line[0] <= 'Z') || (line[0] >= 'a' && line[0] <= 'z'));
}

// Batch parameters from an argument list: a word with a blank keeps its
// quotes, as it would have had on a command line.
std::vector<std::string> params_of(const std::string& zero, const std::vector<std::string>& args) {
  std::vector<std::string> params{zero};
  for (const auto& a : args) params.push_back(join_arguments({a}));
  return params;
}

}  // namespace

CommandInterpreter::CommandInterpreter(Machine& machine, ConsoleMirror* mirror)
    : CommandInterpreter(machine, mirror, DosEnvironment::boot(machine.exec().search_path())) {}

CommandInterpreter::CommandInterpreter(Machine& machine, ConsoleMirror* mirror,
                                       DosEnvironment environment)
    : machine_(&machine), mirror_(mirror), env_(std::move(environment)) {}

void CommandInterpreter::write(std::string_view text) {
  machine_->console.write_dos_output(text);
  if (mirror_) mirror_->write(text);
}

void CommandInterpreter::clear_screen() {
  auto& video = machine_->video;
  video.scroll_up(1, 1, kScreenColumns, kScreenRows, 0, 0x07);
  video.set_cursor(1, 1);
  if (mirror_) mirror_->clear();
}

std::string CommandInterpreter::prompt() const {
  return machine_->disk().current_path() + ">";
}

ExecResult CommandInterpreter::run_line(std::string_view line) {
  // A blank line or a label runs nothing and reports this: loaded, with exit code 0.
  last_ = {true, 0};
  std::string_view text = trim_front(line);
  while (!text.empty() && text.front() == '@') text = trim_front(text.substr(1));
  if (!text.empty() && text.front() != ':') run_command(text, false);
  return last_;
}

ExecResult CommandInterpreter::run_batch(const std::string& dos_path,
                                         const std::vector<std::string>& args) {
  auto& disk = machine_->disk();
  // The frame needs the full path because the file is opened again for every line: a change of
  // drive or directory inside the batch file must not lose it. %0 still shows the path as it was
  // given.
  const auto full = disk.full_dos_path(dos_path);
  if (!full || !disk.exists(*full)) return {};
  last_ = {true, 0};
  start_batch(*full, params_of(dos_path, args), false);
  return last_;
}

ExecResult CommandInterpreter::run_script(const std::string& dos_path,
                                          const std::vector<std::string>& args) {
  if (is_interpreter_name(dos_path)) {
    last_ = {true, 0};
    // run_nested parses a raw command tail, so the arguments are joined again: "/C", "X" becomes
    // "/C X".
    run_nested(join_arguments(args));
    return last_;
  }
  return run_batch(dos_path, args);
}

void CommandInterpreter::call(std::string_view line) {
  line = trim_front(line);
  // With as_call set, a batch file goes on top of the running one instead of replacing it. Inside
  // a batch file this returns before the called file's first line has run; run_frames reaches it
  // on its next round.
  if (!line.empty()) run_command(line, true);
}

void CommandInterpreter::run_nested(std::string_view tail) {
  // COMMAND [switches] /C command line: the command line is the raw rest
  // after /C. Without /C: a prompt that takes commands until EXIT.
  std::string_view rest = trim_front(tail);
  // Switches other than /C are dropped one by one: "/E:512/C DIR" loses "/E:512", and then "/C"
  // leaves " DIR" to run.
  while (!rest.empty() && rest.front() == '/') {
    const bool is_c = rest.size() >= 2 && (rest[1] == 'c' || rest[1] == 'C');
    rest.remove_prefix(is_c ? 2 : 1);
    if (is_c) {
      // SET in the nested interpreter changes only its copy of the environment, and EXIT sets only
      // its own flag, so the outer batch file goes on.
      CommandInterpreter nested(*machine_, mirror_, env_);
      last_ = nested.run_line(rest);
      return;
    }
    while (!rest.empty() && !is_blank(rest.front()) && rest.front() != '/') rest.remove_prefix(1);
    rest = trim_front(rest);
  }
  run_prompt();
}

void CommandInterpreter::run_prompt() {
  // One interpreter serves all the typed lines, so what SET changes lasts from one line to the
  // next until EXIT.
  CommandInterpreter shell(*machine_, mirror_, env_);
  const Echo echo = [&shell](std::string_view text) { shell.write(text); };
  while (!shell.exit_requested()) {
    shell.write("\n" + shell.prompt());
    if (const auto line = read_typed_line(machine_->keyboard, echo)) last_ = shell.run_line(*line);
  }
}

void CommandInterpreter::report_not_found() {
  write("Bad command or file name\n");
  last_ = {false, 0};
}

void CommandInterpreter::run_command(std::string_view line, bool as_call) {
  const auto trimmed = trim(line);
  if (is_drive_change(trimmed)) {
    // Drives are numbered from 0: "c:" gives 2. Neither a good nor a bad drive changes last_.
    const int drive = upper(trimmed.substr(0, 1))[0] - 'A';
    if (!machine_->disk().select_drive(drive)) write("Invalid drive specification\n");
    return;
  }
  // This comes before the file search, so a line taken as an internal command never starts a
  // program file of that name.
  if (const auto internal = match_internal(line); internal.command) {
    internal.command->run(*this, internal.tail);
    return;
  }
  const auto word = split_command(line);
  const auto found = find_program(machine_->disk(), machine_->exec(), word.name,
                                  env_.get("PATH").value_or(""));
  if (!found) {
    report_not_found();
    return;
  }
  switch (found->kind) {
    case ProgramKind::batch: {
      // Batch parameters keep their quotes, while programs get their arguments without them: for
      // "a b" in quotes, %1 includes the quotes and a program receives just a b.
      std::vector<std::string> params{word.name};
      for (auto& w : split_words(word.tail)) params.push_back(std::move(w));
      start_batch(found->path, std::move(params), as_call);
      return;
    }
    case ProgramKind::interpreter:
      run_nested(word.tail);
      return;
    case ProgramKind::program:
    case ProgramKind::host_program: {
      const auto args = program_arguments(word.tail);
      auto& exec = machine_->exec();
      last_ = found->kind == ProgramKind::program ? exec.run(found->path, args)
                                                  : exec.run_host_program(found->path, args);
      // A file that was found can still fail to load; the user then sees the same message as for
      // an unknown name, and the exit code becomes 0.
      if (!last_.loaded) report_not_found();
      return;
    }
  }
}

void CommandInterpreter::start_batch(const std::string& path, std::vector<std::string> params,
                                     bool as_call) {
  Frame frame{path, std::move(params), 0};
  // A bare batch name inside a batch file takes the place of the running
  // one: control passes and never comes back, and the stack does not grow
  // however long a loop of batch files runs.
  if (!as_call && !frames_.empty())
    frames_.back() = std::move(frame);
  else
    frames_.push_back(std::move(frame));
  // When a batch line started this file, the loop already running picks up the changed stack. A
  // second loop here would nest one level deeper for each batch file passed through.
  if (!running_frames_) run_frames();
}

void CommandInterpreter::run_frames() {
  running_frames_ = true;
  const Echo echo = [this](std::string_view text) { write(text); };
  while (!frames_.empty() && !exit_requested_) {
    // Ctrl-C between two lines asks whether to stop, as on DOS: the only
    // way out of a loop of batch files that runs no program.
    if (take_break(machine_->keyboard) && ask_terminate(machine_->keyboard, echo)) break;
    Frame& frame = frames_.back();
    const auto read = read_batch_line(machine_->disk(), frame.path, frame.position);
    if (read.status == BatchRead::Status::missing) {
      // Only this file ends. A file that reached it through CALL is next on the stack and carries
      // on.
      write("Batch file missing\n");
      frames_.pop_back();
      continue;
    }
    if (read.status == BatchRead::Status::end) {
      frames_.pop_back();
      continue;
    }
    // Must be stored before the line runs. The line may replace this frame, and a later store
    // would then make the new file start in its middle; it may also push a frame, which can move
    // the vector's storage and leave the reference dangling.
    frame.position = read.next_position;
    execute_batch_line(read.text);
  }
  // Ctrl-C and EXIT leave the loop with frames still on the stack. Clearing them makes in_batch()
  // false and keeps the next batch file from continuing old ones.
  frames_.clear();
  running_frames_ = false;
  // At the prompt again: echo is on, as after every batch file on DOS.
  echo_ = true;
}

void CommandInterpreter::execute_batch_line(const std::string& text) {
  // The result is a copy of its own, so the line stays valid when the command replaces the frame
  // that holds the parameters. Substitution comes before the tests below: a line of just %1 with
  // no such parameter counts as empty.
  std::string line = substitute_parameters(text, frames_.back().params, &env_);
  std::string_view rest = trim_front(line);
  bool quiet = false;
  while (!rest.empty() && rest.front() == '@') {
    quiet = true;
    rest = trim_front(rest.substr(1));
  }
  if (rest.empty() || rest.front() == ':') return;  // empty line or label
  // The echo shows the line after substitution. A leading @ silences that line alone and leaves
  // echo_ as it is.
  if (echo_ && !quiet) write("\n" + prompt() + std::string(rest) + "\n");
  run_command(rest, false);
}

}  // namespace tq::platform::command
