#include "platform/command/batch_commands.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/command/command_interpreter.h"
#include "platform/command/command_line.h"
#include "platform/command/dos_commands.h"
#include "platform/command/standard_streams.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"

namespace tq::platform::command {

namespace {

constexpr std::string_view kSyntaxError = "Syntax error\n";

// The word at the front of `rest` (quotes kept, as DOS compares them), and
// `rest` moved past it and the blanks after it.
std::string take_word(std::string_view& rest) {
  rest = trim_front(rest);
  const auto words = split_words(rest);
  if (words.empty()) return {};
  size_t end = 0;
  bool quoted = false;
  while (end < rest.size() && (quoted || !is_blank(rest[end]))) {
    if (rest[end] == '"') quoted = !quoted;
    ++end;
  }
  rest = trim_front(rest.substr(end));
  return words.front();
}

// --- IF's conditions: each takes what it tests off `rest` ---

std::optional<bool> errorlevel_at_least(CommandInterpreter& shell, std::string_view& rest) {
  const std::string n = take_word(rest);
  if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return shell.errorlevel() >= std::stoi(n);
}

// Whether the folder of "FOLDER\NUL" is there: a drive's root when it is
// mapped, any other folder when a search finds it as one.
bool folder_exists(Disk& disk, std::string_view nul_path) {
  const auto cut = nul_path.find_last_of("\\:");
  if (cut == std::string_view::npos) return true;   // NUL alone: the device
  std::string folder(nul_path.substr(0, cut + 1));  // "C:\UTIL\", "C:\", "C:", "\"
  if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':')
    folder.pop_back();
  const auto full = disk.full_dos_path(folder);
  if (!full || !disk.host_path(*full)) return false;
  if (full->back() == '\\') return true;  // a drive's root
  FindState state;
  return disk.find_first(*full, attr::kDirectory | attr::kHidden, state, FindDetail::kinds) ==
             DosError::none &&
         (state.found().attributes & attr::kDirectory) != 0;
}

std::optional<bool> file_exists(CommandInterpreter& shell, std::string_view& rest) {
  const std::string name = unquote(take_word(rest));
  if (name.empty()) return std::nullopt;
  auto& disk = shell.machine().disk();
  if (is_null_device(name)) return folder_exists(disk, name);
  FindState state;
  return disk.find_first(name, 0, state, FindDetail::kinds) == DosError::none;
}

struct Condition {
  std::string_view name;  // upper case
  std::optional<bool> (*test)(CommandInterpreter& shell, std::string_view& rest);
};

constexpr std::array kConditions = {
    Condition{"ERRORLEVEL", errorlevel_at_least},
    Condition{"EXIST", file_exists},
};

// a==b: the texts on either side of the first "==" outside quotes, blanks
// around it allowed.
std::optional<bool> texts_equal(std::string_view& rest) {
  bool quoted = false;
  size_t at = 0;
  for (; at + 1 < rest.size(); ++at) {
    if (rest[at] == '"') quoted = !quoted;
    if (!quoted && rest[at] == '=' && rest[at + 1] == '=') break;
  }
  if (at + 1 >= rest.size()) return std::nullopt;
  const auto left = trim(rest.substr(0, at));
  if (left.empty() || split_words(left).size() != 1) return std::nullopt;
  rest = rest.substr(at + 2);
  const std::string right = take_word(rest);
  if (right.empty()) return std::nullopt;
  return left == right;
}

// The items of FOR's set: words split at blanks, commas and semicolons; a
// word with wildcards gives the files it matches, with the folder written
// before the mask kept in front of each name.
std::vector<std::string> for_items(Disk& disk, std::string_view set) {
  std::vector<std::string> items;
  std::string word;
  auto add = [&] {
    if (word.empty()) return;
    if (!has_wildcards(word)) {
      items.push_back(word);
    } else {
      const auto cut = word.find_last_of("\\:");
      const std::string folder = cut == std::string::npos ? "" : word.substr(0, cut + 1);
      FindState state;
      for (auto e = disk.find_first(word, 0, state, FindDetail::kinds); e == DosError::none;
           e = disk.find_next(state))
        items.push_back(folder + state.found().name);
    }
    word.clear();
  };
  for (char c : set) {
    if (is_blank(c) || c == ',' || c == ';')
      add();
    else
      word += c;
  }
  add();
  return items;
}

std::string replace_all(std::string_view text, std::string_view what, std::string_view with) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.substr(i, what.size()) == what) {
      out += with;
      i += what.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

void if_(CommandInterpreter& shell, std::string_view tail) {
  std::string_view rest = trim_front(tail);
  std::string_view peek = rest;
  const bool negate = upper(take_word(peek)) == "NOT";
  if (negate) rest = peek;
  peek = rest;
  const std::string keyword = upper(take_word(peek));
  std::optional<bool> holds;
  bool named = false;
  for (const auto& condition : kConditions) {
    if (keyword != condition.name) continue;
    named = true;
    rest = peek;
    holds = condition.test(shell, rest);
  }
  if (!named) holds = texts_equal(rest);
  if (!holds || trim(rest).empty()) {
    shell.write_console(kSyntaxError);
    return;
  }
  if (*holds != negate) shell.run_inner(rest);
}

void goto_(CommandInterpreter& shell, std::string_view tail) {
  shell.go_to(trim(tail));
}

void shift(CommandInterpreter& shell, std::string_view) {
  shell.shift_parameters();
}

void for_(CommandInterpreter& shell, std::string_view tail) {
  std::string_view rest = trim_front(tail);
  const std::string variable = take_word(rest);
  const bool in = upper(take_word(rest)) == "IN";
  const auto close = rest.find(')');
  if (variable.size() != 2 || variable[0] != '%' || !in || rest.empty() || rest.front() != '(' ||
      close == std::string_view::npos) {
    shell.write_console(kSyntaxError);
    return;
  }
  const auto set = rest.substr(1, close - 1);
  rest = rest.substr(close + 1);
  if (upper(take_word(rest)) != "DO" || rest.empty()) {
    shell.write_console(kSyntaxError);
    return;
  }
  std::string_view inner = rest;
  if (upper(take_word(inner)) == "FOR") {
    shell.write_console("FOR cannot be nested\n");
    return;
  }
  for (const auto& item : for_items(shell.machine().disk(), set)) {
    if (shell.exit_requested()) return;
    const std::string command = replace_all(rest, variable, item);
    shell.echo_command(command);
    shell.run_inner(command);
  }
}

}  // namespace tq::platform::command
