// Running batch files: the stack of batch files, their lines one at a time,
// GOTO and SHIFT.
#include "platform/command/batch_file.h"
#include "platform/command/command_interpreter.h"
#include "platform/command/command_line.h"
#include "platform/command/console_input.h"
#include "platform/machine.h"

namespace tq::platform::command {

void CommandInterpreter::start_batch(const std::string& path, std::vector<std::string> params,
                                     bool as_call) {
  Frame frame{path, std::move(params), 0, errors_said_};
  // A bare batch name inside a batch file takes the place of the running
  // one: control passes and never comes back, and the stack does not grow
  // however long a loop of batch files runs.
  if (!as_call && !frames_.empty()) {
    frame.errors_before = frames_.back().errors_before;
    frames_.back() = std::move(frame);
  } else {
    frames_.push_back(std::move(frame));
  }
  if (!running_frames_) run_frames();
}

void CommandInterpreter::run_frames() {
  // A batch file's output is not redirected with the line that started it,
  // as on DOS: its own lines say where their output goes.
  auto& exec = machine_->exec();
  // However the run ends (also by a program's end of the whole session),
  // the interpreter is at its prompt again: no batch file, echo on as after
  // every batch file on DOS, the line's standard files back.
  struct Done {
    CommandInterpreter* shell;
    StandardFiles outer;
    ~Done() {
      shell->frames_.clear();
      shell->running_frames_ = false;
      shell->echo_ = true;
      shell->machine_->exec().set_standard_files(outer);
    }
  } done{this, exec.standard_files()};
  running_frames_ = true;
  batch_stopped_ = false;
  exec.set_standard_files({});
  const Echo echo = [this](std::string_view text) { write(text); };
  while (!frames_.empty() && !exit_requested_) {
    // Ctrl-C between two lines asks whether to stop, as on DOS: the only
    // way out of a loop of batch files that runs no program.
    if (take_break(machine_->keyboard) && ask_terminate(machine_->keyboard, echo)) {
      batch_stopped_ = true;
      break;
    }
    Frame& frame = frames_.back();
    const auto read = read_batch_line(machine_->disk(), frame.path, frame.position);
    if (read.status == BatchRead::Status::missing) {
      write_console("Batch file missing\n");
      ++errors_said_;
      end_batch();
      continue;
    }
    if (read.status == BatchRead::Status::end) {
      end_batch();
      continue;
    }
    frame.position = read.next_position;
    execute_batch_line(read.text);
  }
}

void CommandInterpreter::execute_batch_line(const std::string& text) {
  std::string line = substitute_parameters(text, frames_.back().params, &env_);
  std::string_view rest = trim_front(line);
  line_quiet_ = false;
  while (!rest.empty() && rest.front() == '@') {
    line_quiet_ = true;
    rest = trim_front(rest.substr(1));
  }
  if (rest.empty() || rest.front() == ':') return;  // empty line or label
  echo_command(rest);
  run_redirected(rest);
}

void CommandInterpreter::go_to(std::string_view label) {
  if (frames_.empty()) return;
  Frame& frame = frames_.back();
  if (const auto at = find_label(machine_->disk(), frame.path, label)) {
    frame.position = *at;
    return;
  }
  write_console("Label not found\n");
  ++errors_said_;
  end_batch();
}

void CommandInterpreter::end_batch() {
  const int errors_before = frames_.back().errors_before;
  frames_.pop_back();
  if (errors_said_ > errors_before && in_hand_off()) wait_for_a_key();
}

void CommandInterpreter::shift_parameters() {
  if (!frames_.empty() && !frames_.back().params.empty())
    frames_.back().params.erase(frames_.back().params.begin());
}

}  // namespace tq::platform::command
