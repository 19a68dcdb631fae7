// The interpreter's internal commands: a table of names and handlers.
#pragma once

#include <span>
#include <string_view>

namespace tq::platform::command {

class CommandInterpreter;

struct InternalCommand {
  std::string_view name;  // upper case
  // `tail` is the raw rest of the line after the name.
  void (*run)(CommandInterpreter& shell, std::string_view tail);
};

std::span<const InternalCommand> internal_commands();

// The internal command a line starts with, as DOS recognises one: its name
// followed by the end of the line, a blank, or one of \ . / (so "cd\WP51",
// "cd.." and "echo." work). The tail starts right after the name.
struct InternalMatch {
  const InternalCommand* command = nullptr;
  std::string_view tail;
};
InternalMatch match_internal(std::string_view line);

}  // namespace tq::platform::command
