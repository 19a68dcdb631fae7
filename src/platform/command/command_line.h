// Taking a command line apart: batch parameters, the command word, and the
// argument vector a program gets.
//
// DOS separates words by spaces and tabs. Double quotes are not DOS syntax,
// but a quoted run ("My Letters\A.TXT") is kept together as one word so
// that users' batch files can pass names with spaces; the quotes stay in a
// batch parameter (%1 is "a b" with its quotes, so passing %1 on keeps it
// one argument) and are removed from a program's arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tq::platform::command {

inline bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Without the blanks at the front, or at both ends.
std::string_view trim_front(std::string_view s);
std::string_view trim(std::string_view s);

class DosEnvironment;

// A batch line with %0..%9 replaced by the batch's parameters (missing ones
// by nothing), %% by %, and %NAME% (a name without blanks between two %)
// by that variable of `env` (nothing when it is not set). Any other % stays
// as it is.
std::string substitute_parameters(std::string_view line, const std::vector<std::string>& params,
                                  const DosEnvironment* env = nullptr);

// The words of a text, split at blanks outside quotes; quotes are kept.
std::vector<std::string> split_words(std::string_view text);
// A word without its quote characters.
std::string unquote(std::string_view word);
// The argument vector of a program from its command tail: the words,
// unquoted.
std::vector<std::string> program_arguments(std::string_view tail);
// Arguments back into one command tail: a word holding a blank (or nothing
// at all) is quoted, so that splitting gives the same words back.
std::string join_arguments(const std::vector<std::string>& args);

// The command word and the rest of the line. The word ends at a blank or at
// a switch character "/" outside quotes ("WP.EXE/R" runs WP.EXE with "/R").
// Pre: the line has no leading blanks.
struct CommandWord {
  std::string name;  // as written, quotes removed
  std::string tail;  // the raw rest, starting at the character after the word
};
CommandWord split_command(std::string_view line);

// Upper-case ASCII copy (DOS names compare without case).
std::string upper(std::string_view text);

}  // namespace tq::platform::command
