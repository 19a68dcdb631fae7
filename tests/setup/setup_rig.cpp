/*
 * Runs the setup program, or a piece of it, on the simulated machine and reads back what it
 * leaves. Both kinds of run build a new SetupProgram inside rig.run() and copy its state out
 * before it is destroyed, so that tests can look at state, screen and files afterwards. Files and
 * scripted input have to be in place first, since a run goes on until the program or the script
 * ends.
 */
#include "setup_rig.h"

#include "common/transition.h"
#include "setup/setup_program.h"

namespace tq::setup::tests {

SetupRig::SetupRig(std::string_view drives) : rig(drives) {}

void SetupRig::put(std::string_view name, std::string_view bytes) const {
  rig.put_file("TQMENU/" + std::string(name), bytes);
}

void SetupRig::menu_file(std::string_view name, const Entries& entries) const {
  put(name, menu_bytes(entries));
}

std::optional<std::string> SetupRig::file(std::string_view name) const {
  return rig.file_bytes("TQMENU/" + std::string(name));
}

bool SetupRig::run() {
  if (write_config) {
    const auto bytes = formats::encode_config(config);
    put("TQM.CFG", std::string(bytes.begin(), bytes.end()));
  }
  if (put_setup_exe) put("SETUP.EXE", "");
  rig.disk.change_directory(current_dir);
  return rig.run([&] {
    SetupProgram program(machine, own_path);
    try {
      exit_code_ = program.run();
    } catch (...) {
      // The end of the script passes through here as an exception; it is thrown on so that
      // rig.run() can report it.
      state = program.state();
      throw;
    }
    state = program.state();
  });
}

bool SetupRig::run_piece(const std::function<void(SetupProgram&)>& piece) {
  put("SETUP.EXE", "");
  rig.disk.change_directory(current_dir);
  return rig.run([&] {
    SetupProgram program(machine, own_path);
    try {
      piece(program);
    } catch (const common::Transition& t) {
      // Not thrown on, so a transition counts as a normal end and the result is false.
      transition = t.target;
    } catch (...) {
      state = program.state();
      throw;
    }
    state = program.state();
  });
}

std::string SetupRig::text(int x, int y, int n) const {
  return platform::sim::cells_text(machine.video, x, y, n);
}

int SetupRig::attr_run(int x, int y, int n) const {
  return platform::sim::shared_attr(machine.video, x, y, n);
}

int SetupRig::main_bar_row() const {
  for (int y = 7; y <= 19; y += 2)
    if (attr_run(30, y, 22) == 0x4F) return y;
  return 0;
}

std::pair<int, int> SetupRig::picker_bar() const {
  for (int y = 4; y <= 14; y += 2)
    for (int x = 7; x <= 58; x += 17)
      if (attr_run(x, y, 17) == 0x4F) return {x, y};
  return {0, 0};
}

std::string menu_bytes(const Entries& entries) {
  std::string bytes;
  for (const auto& [title, command] : entries) bytes += title + "\r\n" + command + "\r\n";
  return bytes;
}

}  // namespace tq::setup::tests
