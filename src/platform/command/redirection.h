// Taking the redirections and pipes off a command line, as COMMAND.COM does
// before it looks at the command: "<" names the standard input, ">" and
// ">>" the standard output (emptied first, or added to), and "|" joins
// commands whose output is the next one's input.
//
// The characters count outside double quotes only, so that a quoted word
// (command_line.h) can hold them. A file name ends at a blank or at the
// next of < > |.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq::platform::command {

struct Redirection {
  std::string input;    // "" when none
  std::string output;   // "" when none
  bool append = false;  // ">>"
};

// One command of a pipeline with its own redirections taken off.
struct PipeStage {
  std::string command;
  Redirection files;
};

// The stages of a line, in order; one stage for a line without "|".
// Nothing when the line is malformed: a "<" or ">" without a file name, or
// an empty command beside a "|".
std::optional<std::vector<PipeStage>> parse_pipeline(std::string_view line);

}  // namespace tq::platform::command
