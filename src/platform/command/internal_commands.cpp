/*
 * Tells which built-in command a line starts with, and holds the handlers for echo, pause, screen,
 * directory, CALL and EXIT commands. match_internal only looks the name up in the table; running
 * the handler with the returned tail is left to the caller. The handlers keep no state of their
 * own: they act through the interpreter they are passed or the disk reached from it, and a failure
 * shows as text, not as a return value.
 */
#include "platform/command/internal_commands.h"

#include <array>
#include <string>

#include "platform/command/batch_commands.h"
#include "platform/command/command_interpreter.h"
#include "platform/command/command_line.h"
#include "platform/command/dos_commands.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"

namespace tq::platform::command {

namespace {

void echo(CommandInterpreter& shell, std::string_view tail) {
  if (trim(tail).empty()) {
    shell.write(shell.echo_on() ? "ECHO is on\n" : "ECHO is off\n");
    return;
  }
  // "ECHO." writes what follows the dot as it is (an empty line for
  // nothing); otherwise the blanks after the name are not part of the text.
  std::string_view text = tail;
  // The blank case has returned above, so front() has a character to read. Just one separator
  // goes: "echo." leaves an empty text and prints a bare line end, while "echo.  x" keeps both
  // blanks.
  if (text.front() == '.' || text.front() == '/' || text.front() == '\\')
    text.remove_prefix(1);
  else
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  const auto word = upper(trim(text));
  // After a dot even a switch word is plain text: "ECHO.ON" prints ON, while "echo on" turns echo
  // on.
  if (tail.front() != '.' && word == "ON") {
    shell.set_echo(true);
  } else if (tail.front() != '.' && word == "OFF") {
    shell.set_echo(false);
  } else {
    shell.write(std::string(text) + "\n");
  }
}

void rem(CommandInterpreter&, std::string_view) {}

void pause(CommandInterpreter& shell, std::string_view) {
  shell.write("Press any key to continue . . .");
  shell.read_key();
  shell.write("\n");
}

void cls(CommandInterpreter& shell, std::string_view) {
  shell.clear_screen();
}

void cd(CommandInterpreter& shell, std::string_view tail) {
  auto& disk = shell.machine().disk();
  // The whole rest is the path, so that a host folder with a space in its
  // name can be reached.
  const std::string path = unquote(trim(tail));
  if (path.empty()) {
    shell.write(disk.current_path() + "\n");
    return;
  }
  if (path.size() == 2 && path[1] == ':') {
    const char letter = upper(path.substr(0, 1))[0];
    // 0 would mean the current drive, so letters count from 1: C gives 'C' - 'A' + 1 = 3. The
    // range test keeps something like "1:" from reaching the disk as a drive number.
    const auto dir = letter >= 'A' && letter <= 'Z'
                         ? disk.current_directory(letter - 'A' + 1)
                         : DosResult<std::string>{{}, DosError::invalid_drive};
    if (!dir) {
      shell.write("Invalid drive specification\n");
      return;
    }
    shell.write(std::string(1, letter) + ":\\" + dir.value + "\n");
    return;
  }
  if (disk.change_directory(path) != DosError::none) shell.write("Invalid directory\n");
}

void call(CommandInterpreter& shell, std::string_view tail) {
  shell.call(trim(tail));
}

void exit(CommandInterpreter& shell, std::string_view) {
  shell.request_exit();
}

constexpr std::array kCommands = {
    InternalCommand{"CALL", call},   InternalCommand{"CD", cd},       InternalCommand{"CHDIR", cd},
    InternalCommand{"CLS", cls},     InternalCommand{"COPY", copy},   InternalCommand{"DATE", date},
    InternalCommand{"DEL", del},     InternalCommand{"DIR", dir},     InternalCommand{"ECHO", echo},
    InternalCommand{"ERASE", del},   InternalCommand{"EXIT", exit},   InternalCommand{"FOR", for_},
    InternalCommand{"GOTO", goto_},  InternalCommand{"IF", if_},      InternalCommand{"MD", md},
    InternalCommand{"MKDIR", md},    InternalCommand{"PATH", path},   InternalCommand{"PAUSE", pause},
    InternalCommand{"RD", rd},       InternalCommand{"REM", rem},     InternalCommand{"RENAME", ren},
    InternalCommand{"REN", ren},     InternalCommand{"RMDIR", rd},    InternalCommand{"SET", set},
    InternalCommand{"SHIFT", shift}, InternalCommand{"TIME", time},   InternalCommand{"TYPE", type},
    InternalCommand{"VER", ver},
};

bool ends_name(char c) {
  return is_blank(c) || c == '\\' || c == '.' || c == '/';
}

}  // namespace

std::span<const InternalCommand> internal_commands() {
  return kCommands;
}

// The returned tail is a view into `line` and lives no longer than the caller's text; the command
// pointer refers to the static table.
InternalMatch match_internal(std::string_view line) {
  for (const auto& command : kCommands) {
    const auto n = command.name.size();
    if (line.size() < n || upper(line.substr(0, n)) != command.name) continue;
    // The size test comes first so that line[n] exists. A name that is a prefix of another needs
    // no special place in the table: in "RENAME A B", REN is followed by "A" and is passed over.
    if (line.size() == n || ends_name(line[n])) return {&command, line.substr(n)};
  }
  return {};
}

}  // namespace tq::platform::command
