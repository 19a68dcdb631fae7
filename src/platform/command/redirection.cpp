/*
 * Splits a command line into pipeline stages in two passes: first at each unquoted "|", then each
 * part is scanned for its own redirections. What is not a redirection stays in the stage's command
 * text, quotes included. One malformed stage rejects the whole line, so the caller never gets half
 * a pipeline.
 */
#include "platform/command/redirection.h"

#include "platform/command/command_line.h"

namespace tq::platform::command {

namespace {

bool ends_file_name(char c) {
  return is_blank(c) || c == '<' || c == '>' || c == '|';
}

bool is_empty_text(std::string_view s) {
  for (char c : s)
    if (!is_blank(c)) return false;
  return true;
}

// The file name that starts at `at` (blanks before it skipped); `at` moves
// past it. Empty when there is none.
std::string take_file_name(std::string_view line, size_t& at) {
  while (at < line.size() && is_blank(line[at])) ++at;
  std::string name;
  bool quoted = false;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    // The ending character is left unread, so a blank after the name goes back into the command:
    // "SORT <A /R" yields input "A" and command "SORT  /R".
    if (!quoted && ends_file_name(c)) break;
    name += c;
  }
  return name;
}

// One stage: the text between two pipes.
std::optional<PipeStage> parse_stage(std::string_view text) {
  PipeStage stage;
  bool quoted = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '<' && c != '>')) {
      stage.command += c;
      ++i;
      continue;
    }
    const bool append = c == '>' && i + 1 < text.size() && text[i + 1] == '>';
    i += append ? 2 : 1;
    std::string name = take_file_name(text, i);
    if (name.empty()) return std::nullopt;
    if (c == '<') {
      // A repeated redirection replaces the earlier one: with ">A >>B" just B is kept, with append
      // set.
      stage.files.input = std::move(name);
    } else {
      stage.files.output = std::move(name);
      stage.files.append = append;
    }
  }
  return stage;
}

}  // namespace

std::optional<std::vector<PipeStage>> parse_pipeline(std::string_view line) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == '|') {
      parts.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(line.substr(start));
  std::vector<PipeStage> stages;
  for (auto part : parts) {
    auto stage = parse_stage(part);
    // An empty command is refused only beside a pipe; a blank line, or a lone ">X", still gives
    // one stage.
    if (!stage || (parts.size() > 1 && is_empty_text(stage->command))) return std::nullopt;
    stages.push_back(std::move(*stage));
  }
  return stages;
}

}  // namespace tq::platform::command
