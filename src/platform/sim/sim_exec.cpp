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
  starts_.push_back({dos_path, full.value_or(""), args, false, standard_files()});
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
    // The console library's window and text attribute belong to each
    // program; the screen, the cursor and the devices are the machine's.
    auto& con = machine_->console;
    const int left = con.window_left(), top = con.window_top();
    const int right = con.window_right(), bottom = con.window_bottom();
    const uint8_t attr = con.text_attr();
    try {
      result.exit_code = program(*machine_, argv);
    } catch (const ProgramExit& e) {
      result.exit_code = e.code;
    }
    const int x = machine_->video.cursor_x(), y = machine_->video.cursor_y();
    con.window(left, top, right, bottom);
    con.set_text_attr(attr);
    machine_->video.set_cursor(x, y);
  }
  starts_[index].loaded = result.loaded;
  return result;
}

}  // namespace tq::platform::sim
