// The sim loader: fake programs by DOS path, run on the same machine, so a
// fake child sees the screen it was started over and its caller sees what it
// left. Every start is recorded. Batch files and COMMAND.COM run in the real
// command interpreter; anything else unknown cannot be loaded.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/exec/exec.h"

namespace tq::platform {
class Machine;
}

namespace tq::platform::sim {

// A program's entry as every program main has it: the argument list begins
// with the program's own full DOS path.
using SimProgram = std::function<int(Machine&, const std::vector<std::string>& args)>;

struct ProgramStart {
  std::string dos_path;   // as the caller named it
  std::string full_path;  // the full DOS path it resolved to ("" when none)
  std::vector<std::string> args;
  bool loaded = false;
  StandardFiles files;  // its standard input and output as the caller set them
};

class SimExec : public Exec {
 public:
  // The machine must outlive the loader; it needs its disk attached before
  // the first run.
  explicit SimExec(Machine& machine) : machine_(&machine) {}

  // Installs a fake program under a full DOS path ("C:\TQMENU\SETUP.EXE");
  // names compare without case. A program may end itself by throwing
  // ProgramExit.
  void add_program(const std::string& full_dos_path, SimProgram program);
  void set_dos_version(DosVersion v) { version_ = v; }
  void set_search_path(std::string path) { search_path_ = std::move(path); }

  const std::vector<ProgramStart>& starts() const { return starts_; }
  // The full paths of the starts, in order: the short form tests compare.
  std::vector<std::string> started_paths() const;

  // --- Exec ---
  DosVersion dos_version() const override { return version_; }
  ExecResult run(const std::string& dos_path, const std::vector<std::string>& args) override;
  bool can_load(const std::string& dos_path) override;
  std::string search_path() const override { return search_path_; }

 private:
  Machine* machine_;
  std::map<std::string, SimProgram> programs_;  // by upper-case full path
  std::vector<ProgramStart> starts_;
  DosVersion version_;
  std::string search_path_ = kDefaultDosPath;
};

}  // namespace tq::platform::sim
