// A menu command's two parts, as the menu program and setup both read it:
// the program path ends at the first blank after it (blanks in front of it
// stay with it, as a hand-made menu file may hold them); everything after
// that blank is the program's options, as typed (a path among them, as in
// "D:\usr\bin\vim C:\NOTES.TXT", is an option, never part of the path).
// A command without a blank is all path, options joined on included, as DOS
// entries are ("C:\WP51\WP.EXE/X").
#pragma once

#include <string_view>

namespace tq::formats {

struct CommandParts {
  std::string_view path;
  // The text after the first blank; empty when there is none. Views into
  // the command passed in, which must outlive them.
  std::string_view options;
  bool has_options_blank = false;  // a blank ended the path
};

inline CommandParts split_command(std::string_view command) {
  const size_t start = command.find_first_not_of(' ');
  const size_t blank = start == std::string_view::npos ? start : command.find(' ', start);
  if (blank == std::string_view::npos) return {command, {}, false};
  return {command.substr(0, blank), command.substr(blank + 1), true};
}

}  // namespace tq::formats
