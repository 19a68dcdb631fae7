// The path field's text made into a menu command: the program path with the
// blanks typed into it taken out, then the options as typed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tq::setup {

struct TypedCommand {
  std::string command;
  // Whether the program path names a file (always for a submenu command,
  // which names none).
  bool found = false;
};

// A command holding "*" is a submenu's, all of its blanks taken out. Any
// other: the program path ends at the first blank behind which the text so
// far, its blanks taken out, names a file (`exists`); then comes one blank
// and the rest, as typed but for the blanks around it. When no such blank is
// found the command is the text as typed without its outer blanks, and
// `found` is false.
TypedCommand typed_command(std::string_view typed,
                           const std::function<bool(std::string_view)>& exists);

}  // namespace tq::setup
