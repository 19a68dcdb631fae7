// Finding the program a command names.
//
// A name with a drive or a backslash is looked up where it points; a bare
// name in the current directory, then along the DOS PATH. A name with an
// extension is taken as it is; a bare name tries NAME.COM, NAME.EXE,
// NAME.BAT and then a host executable called NAME, in each directory before
// the next. A bare name found nowhere on the drives is last looked for on the
// host's own search path, so that "vim" or "top" typed as a command runs the
// host's program even when no drive maps its folder. The name COMMAND (or
// COMMAND.COM, on any path) is the command interpreter itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq::platform {
class Disk;
class Exec;
}  // namespace tq::platform

namespace tq::platform::command {

enum class ProgramKind {
  program,       // run by the loader by its DOS path
  batch,         // run by the interpreter
  interpreter,   // COMMAND: a nested interpreter
  host_program,  // a host executable outside every drive, by its host path
};

struct FoundProgram {
  ProgramKind kind = ProgramKind::program;
  std::string path;  // full DOS path; the host path for host_program; as typed for interpreter
  friend bool operator==(const FoundProgram&, const FoundProgram&) = default;
};

// The directories of a PATH text ("C:\;C:\DOS"), empty parts dropped.
std::vector<std::string> split_search_path(std::string_view path);

std::optional<FoundProgram> find_program(Disk& disk, Exec& exec, std::string_view name);
// As above along `search_path` (the interpreter's PATH) instead of the
// loader's.
std::optional<FoundProgram> find_program(Disk& disk, Exec& exec, std::string_view name,
                                         std::string_view search_path);

}  // namespace tq::platform::command
