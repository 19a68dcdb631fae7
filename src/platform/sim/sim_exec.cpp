#include "platform/sim/sim_exec.h"

#include "platform/command/command_interpreter.h"
#include "platform/command/command_line.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"

namespace tq::platform::sim {

using command::upper;

void SimExec::add_program(const std::string& full_dos_path, SimProgram program) {
  programs_[upper(full_dos_path)] = std::move(program);
}

std::vector<std::string> SimExec::started_paths() const {
  std::vector<std::string> out;
  for (const auto& s : starts_) out.push_back(s.full_path);
  return out;
}

bool SimExec::can_load(const std::string& dos_path) {
  const auto full = machine_->disk().full_dos_path(dos_path);
  return full && programs_.contains(upper(*full));
}

ExecResult SimExec::run(const std::string& dos_path, const std::vector<std::string>& args) {
  const auto full = machine_->disk().full_dos_path(dos_path);
  // Recorded before the program runs, so a child's own starts come after it.
  const size_t index = starts_.size();
  starts_.push_back({dos_path, full.value_or(""), args, false});
  ExecResult result;
  if (full && runs_in_interpreter(*full)) {
    command::CommandInterpreter interpreter(*machine_);
    result = interpreter.run_script(*full, args);
  } else if (const auto it = full ? programs_.find(upper(*full)) : programs_.end();
             it != programs_.end()) {
    std::vector<std::string> argv{*full};
    argv.insert(argv.end(), args.begin(), args.end());
    // A copy: the program may install further programs while it runs.
    const SimProgram program = it->second;
    result.loaded = true;
    try {
      result.exit_code = program(*machine_, argv);
    } catch (const ProgramExit& e) {
      result.exit_code = e.code;
    }
  }
  starts_[index].loaded = result.loaded;
  return result;
}

}  // namespace tq::platform::sim
