// Running one line: its redirections and pipes, then each command as a
// drive change, an internal command, a program or a batch file; and the
// hand-off batch's report of a program that failed.

#include "platform/command/command_interpreter.h"
#include "platform/command/command_line.h"
#include "platform/command/internal_commands.h"
#include "platform/command/program_search.h"
#include "platform/command/redirection.h"
#include "platform/command/standard_streams.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"

namespace tq::platform::command {

namespace {

// "C:" alone on a line: a drive change.
bool is_drive_change(std::string_view line) {
  return line.size() == 2 && line[1] == ':' &&
         ((line[0] >= 'A' && line[0] <= 'Z') || (line[0] >= 'a' && line[0] <= 'z'));
}

bool is_remark(std::string_view line) {
  const auto match = match_internal(line);
  return match.command && match.command->name == "REM";
}

// While a line runs: its programs' standard files, given back at its end
// with the pipe's files gone, however the line ends.
class LineStreams {
 public:
  LineStreams(Exec& exec, Disk& disk) : exec_(&exec), disk_(&disk), outer_(exec.standard_files()) {}
  ~LineStreams() {
    exec_->set_standard_files(outer_);
    for (const auto& f : pipe_files_) disk_->remove(f);
  }
  LineStreams(const LineStreams&) = delete;
  LineStreams& operator=(const LineStreams&) = delete;
  const StandardFiles& outer() const { return outer_; }
  void keep_pipe_file(const std::string& path) { pipe_files_.push_back(path); }

 private:
  Exec* exec_;
  Disk* disk_;
  StandardFiles outer_;
  std::vector<std::string> pipe_files_;
};

// What the hand-off batch says of a program that failed.
std::string failure_line(const std::string& name, const ExecResult& result) {
  if (!result.loaded) return "Bad command or file name";
  if (result.signal != 0) return name + " ended by signal " + std::to_string(result.signal);
  return name + " ended with status " + std::to_string(result.exit_code);
}

}  // namespace

void CommandInterpreter::run_redirected(std::string_view line) {
  // A remark is not looked into: nothing in it runs or is made.
  if (is_remark(line)) return;
  const auto stages = parse_pipeline(line);
  if (!stages) {
    write_console("Syntax error\n");
    return;
  }
  run_pipeline(*stages);
}

bool CommandInterpreter::run_pipeline(const std::vector<PipeStage>& stages) {
  auto& exec = machine_->exec();
  auto& disk = machine_->disk();
  LineStreams streams(exec, disk);
  std::optional<StandardStream> piped;  // the previous command's output
  for (size_t i = 0; i < stages.size() && !exit_requested_; ++i) {
    const PipeStage& stage = stages[i];
    StandardFiles files = streams.outer();
    if (piped) files.input = *piped;
    if (i + 1 < stages.size()) {
      piped = make_pipe_file(disk, env_.get("TEMP").value_or(""),
                             static_cast<uint32_t>(machine_->host().monotonic_ms()));
      if (!piped) {
        write_console("Intermediate file error during pipe\n");
        return false;
      }
      streams.keep_pipe_file(piped->dos_path);
      files.output = *piped;
    }
    if (!stage.files.input.empty()) {
      const auto in = open_input(disk, stage.files.input);
      if (!in) {
        write_console("File not found\n");
        return false;
      }
      files.input = *in;
    }
    if (!stage.files.output.empty()) {
      const auto out = open_output(disk, stage.files.output, stage.files.append);
      if (!out) {
        write_console("File creation error\n");
        return false;
      }
      files.output = *out;
    }
    exec.set_standard_files(std::move(files));
    input_ = {};
    run_command(stage.command, false);
    input_ = {};
  }
  return true;
}

void CommandInterpreter::report_not_found(const std::string& name) {
  last_ = {false, 0};
  ++errors_said_;
  if (in_hand_off())
    report_hand_off_failure(name, last_);
  else
    write_console("Bad command or file name\n");
}

bool CommandInterpreter::in_hand_off() const {
  return frames_.empty() ? for_hand_off_ : is_hand_off_file(frames_.back().path);
}

void CommandInterpreter::report_hand_off_failure(const std::string& name,
                                                 const ExecResult& result) {
  write_console(failure_line(name, result) + "\n");
  wait_for_a_key();
}

void CommandInterpreter::wait_for_a_key() {
  write_console("Press any key to continue . . .");
  // A key typed before the message must not take it away unread.
  machine_->keyboard.flush_keys();
  machine_->keyboard.read_key();
  write_console("\n");
}

void CommandInterpreter::run_command(std::string_view line, bool as_call) {
  const auto trimmed = trim(line);
  if (trimmed.empty()) return;
  if (is_drive_change(trimmed)) {
    const int drive = upper(trimmed.substr(0, 1))[0] - 'A';
    if (!machine_->disk().select_drive(drive)) write_console("Invalid drive specification\n");
    return;
  }
  // ECHO keeps the blanks at the end of its text.
  if (const auto internal = match_internal(trim_front(line)); internal.command) {
    internal.command->run(*this, internal.tail);
    return;
  }
  const auto word = split_command(trimmed);
  const auto found =
      find_program(machine_->disk(), machine_->exec(), word.name, env_.get("PATH").value_or(""));
  if (!found) {
    report_not_found(word.name);
    return;
  }
  switch (found->kind) {
    case ProgramKind::batch: {
      std::vector<std::string> params{word.name};
      for (auto& w : split_words(word.tail)) params.push_back(std::move(w));
      start_batch(found->path, std::move(params), as_call);
      return;
    }
    case ProgramKind::interpreter:
      run_nested(word.tail);
      return;
    case ProgramKind::program:
    case ProgramKind::host_program:
      run_program(word.name, found->path, found->kind == ProgramKind::host_program, word.tail);
      return;
  }
}

void CommandInterpreter::run_program(const std::string& name, const std::string& path, bool host,
                                     std::string_view tail) {
  const auto args = program_arguments(tail);
  auto& exec = machine_->exec();
  last_ = host ? exec.run_host_program(path, args) : exec.run(path, args);
  if (!last_.loaded) {
    report_not_found(name);
    return;
  }
  errorlevel_ = last_.exit_code;
  if (in_hand_off() && (last_.exit_code != 0 || last_.signal != 0))
    report_hand_off_failure(name, last_);
}

}  // namespace tq::platform::command
