/*
 * Takes lines and command tails apart by single left-to-right scans that keep no state between
 * calls. substitute_parameters fills in a batch line, split_command cuts off the command word, and
 * program_arguments turns a raw tail into arguments. split_words leaves the quotes in and unquote
 * drops them, so a caller can have either form; join_arguments goes the other way.
 */
#include "platform/command/command_line.h"

#include "platform/command/environment.h"

namespace tq::platform::command {

std::string_view trim_front(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  s = trim_front(s);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string substitute_parameters(std::string_view line, const std::vector<std::string>& params,
                                  const DosEnvironment* env) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A % in the last place is kept as it is; testing for it here lets the code below read line[i
    // + 1].
    if (c != '%' || i + 1 == line.size()) {
      out += c;
      continue;
    }
    const char next = line[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next >= '0' && next <= '9') {
      const size_t n = static_cast<size_t>(next - '0');
      // Inserted text is not scanned again, so a % inside a parameter stays.
      if (n < params.size()) out += params[n];
      ++i;
    } else if (const size_t close = line.find('%', i + 1);
               env && close != std::string_view::npos &&
               line.substr(i + 1, close - i - 1).find_first_of(" \t") == std::string_view::npos) {
      if (const auto value = env->get(line.substr(i + 1, close - i - 1))) out += *value;
      // The loop's own ++i then steps past the closing %: with B unset, "A%B%C" gives "AC".
      i = close;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : text) {
    if (!quoted && is_blank(c)) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    if (c == '"') quoted = !quoted;
    word += c;
    in_word = true;
  }
  // A quote left open takes in the rest of the text, blanks included, as one word.
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::string unquote(std::string_view word) {
  std::string out;
  for (char c : word)
    if (c != '"') out += c;
  return out;
}

std::vector<std::string> program_arguments(std::string_view tail) {
  std::vector<std::string> args;
  for (const auto& w : split_words(tail)) args.push_back(unquote(w));
  return args;
}

std::string join_arguments(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) {
    if (!out.empty()) out += ' ';
    // Judged without the quotes: a word of quotes alone is empty.
    const std::string text = unquote(a);
    // An empty argument would vanish between blanks; written as "" it comes back from split_words
    // as a word.
    const bool needs_quotes = text.empty() || text.find_first_of(" \t") != std::string::npos;
    if (needs_quotes) out += '"';
    out += text;
    if (needs_quotes) out += '"';
  }
  return out;
}

CommandWord split_command(std::string_view line) {
  CommandWord cw;
  bool quoted = false;
  size_t i = 0;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    // A "/" at the very start belongs to the name: "/X/Y" gives "/X" and the tail "/Y".
    if (!quoted && (is_blank(c) || (c == '/' && !cw.name.empty()))) break;
    cw.name += c;
  }
  cw.tail = std::string(line.substr(i));
  return cw;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace tq::platform::command
