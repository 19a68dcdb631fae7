// The chosen entry's command taken apart for its start, and the text of the
// hand-off batch file tqsys.bat. Pure functions: no screen, no disk.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/menu_entry.h"

namespace tq::menu {

enum class LaunchKind : uint16_t {
  program = 0,  // through tqsys.bat
  batch = 1,    // through tqsys.bat with "call " (or "command /c " before DOS 3.30)
  direct = 5,   // run by the menu program itself, which stays in memory
};

using CommandField = std::array<char, formats::kCommandWidth>;

struct LaunchCommand {
  LaunchKind kind = LaunchKind::program;
  // The command up to its first ";" or vertical bar.
  std::string working;
  // The working command's program path and the options after its first
  // blank (empty without one), for a direct run.
  std::string path;
  std::string options;
  // "C:": the drive to change to.
  std::string drive_text;
  // "cd\WP51": the directory to change to, from the program path's text
  // before its last backslash.
  std::string directory_command;
  // "WP.EXE /R": everything after the program path's last backslash, the
  // options whole; for a batch file the whole working command.
  std::string program_text;
};

// Pre: `chosen` is the command field of the selected slot as it is held.
// Nothing when no backslash stands among the first 77 characters of the
// working command's program path: such a command names no directory and no
// program, and a tqsys.bat made from it would run something else.
std::optional<LaunchCommand> take_apart_command(const CommandField& chosen);

// The seven lines of tqsys.bat, each ending in "\n" (the text-mode write
// makes that CR LF). `options` are appended to the program line after one
// space when not empty; `install_drive` is the installation directory's
// drive letter. Control bytes (below 20h) are written as blanks; a "|",
// "<" or ">" of the options outside quotes is quoted, so it stays text.
std::string tqsys_batch_text(const LaunchCommand& command, std::string_view options, bool old_dos,
                             char install_drive);

// What the exit to DOS leaves: one empty line, so that the loader batch
// ends at the prompt.
std::string exit_batch_text();

}  // namespace tq::menu
