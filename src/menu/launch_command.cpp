#include "menu/launch_command.h"

#include <algorithm>
#include <cctype>

#include "formats/command_text.h"

namespace tq::menu {

namespace {

// The last backslash is looked for among these first characters, the batch
// mark ".bat" within these first characters.
constexpr size_t kBackslashSearch = 77;
constexpr size_t kBatchSearch = 78;

// The text of a field from `from` up to its first zero byte or `to`.
std::string text_between(const CommandField& field, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to && i < field.size() && field[i] != '\0'; ++i) text += field[i];
  return text;
}

// Pre: `end` is at most kBatchSearch.
bool holds_batch_mark(const CommandField& working, size_t end) {
  static constexpr std::string_view kMark = ".bat";
  for (size_t i = 0; i + kMark.size() <= end; ++i) {
    bool same = true;
    for (size_t j = 0; j < kMark.size() && same; ++j)
      same = std::tolower(static_cast<unsigned char>(working[i + j])) == kMark[j];
    if (same) return true;
  }
  return false;
}

}  // namespace

std::optional<LaunchCommand> take_apart_command(const CommandField& chosen) {
  LaunchCommand command;
  // The working command: the chosen one up to its first zero byte, then cut.
  // The cut only puts zeros in; the bytes after a cut stay, and the batch
  // mark and the last backslash are still looked for among them.
  CommandField working{};
  std::copy(chosen.begin(), std::find(chosen.begin(), chosen.end(), '\0'), working.begin());
  for (char& c : working) {
    if (c == ';') c = '\0';
    if (c == '|') {
      c = '\0';
      command.kind = LaunchKind::direct;
    }
  }
  command.working = text_between(working, 0, working.size());
  // With a blank, the program path ends there: the batch mark and the last
  // backslash count only within it, so that an option naming a file
  // ("C:\NOTES.TXT", "GO.BAT") neither moves the directory nor makes a
  // batch file. Without one, the whole field counts, the bytes after a cut
  // included, as for every DOS entry.
  const formats::CommandParts parts = formats::split_command(command.working);
  command.path = std::string(parts.path);
  command.options = std::string(parts.options);
  const size_t path_end = parts.has_options_blank ? parts.path.size() : working.size();
  if (holds_batch_mark(working, std::min(path_end, kBatchSearch)))
    command.kind = LaunchKind::batch;

  std::optional<size_t> backslash;
  for (size_t i = 0; i < std::min(path_end, kBackslashSearch); ++i)
    if (working[i] == '\\') backslash = i;
  if (!backslash) return std::nullopt;
  const size_t b = *backslash;

  command.drive_text = text_between(working, 0, 2);
  // The first three characters, the drive and its backslash, become "cd\".
  std::string directory(working.begin(), working.begin() + static_cast<long>(b));
  if (directory.size() < 3) directory.resize(3);
  directory.replace(0, 3, "cd\\");
  command.directory_command = directory.substr(0, directory.find('\0'));
  // The program's name and its options whole: a host program's name may be
  // longer than DOS's 8.3, and options are never cut.
  command.program_text = command.kind == LaunchKind::batch
                             ? command.working
                             : text_between(working, b + 1, working.size());
  return command;
}

namespace {

constexpr unsigned char kFirstPrintable = 0x20;

// Typed options are the program's arguments and nothing more: a pipe or a
// redirection character outside quotes goes inside quotes, so that the
// command interpreter hands it on as text rather than starting another
// command or writing a file (a way past the exit password otherwise).
std::string as_arguments_only(std::string_view options) {
  std::string out;
  bool quoted = false;
  for (const char c : options) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '|' || c == '<' || c == '>')) {
      out += '"';
      out += c;
      out += '"';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string tqsys_batch_text(const LaunchCommand& command, std::string_view options, bool old_dos,
                             char install_drive) {
  std::string program_line;
  if (command.kind == LaunchKind::batch) program_line = old_dos ? "command /c " : "call ";
  program_line += command.program_text;
  if (!options.empty()) {
    program_line += ' ';
    program_line += as_arguments_only(options);
  }
  std::string text;
  for (const std::string& line :
       {std::string(" ECHO OFF     "), command.drive_text, command.directory_command, program_line,
        std::string{install_drive, ':'}, std::string("cd\\"), std::string("tqm")}) {
    // Nothing typed or read from a menu file may end a line or the file:
    // a control byte (a line feed, a CR, the end-of-file mark, a tab) is
    // written as a blank, so that the batch holds its seven lines and no
    // other command.
    for (const char c : line) text += static_cast<unsigned char>(c) < kFirstPrintable ? ' ' : c;
    text += '\n';
  }
  return text;
}

std::string exit_batch_text() {
  return "\n";
}

}  // namespace tq::menu
