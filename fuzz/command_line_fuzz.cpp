// Batch lines taken apart as the command interpreter does: %0..%9 put in,
// the command word split off, the rest split into words or a program's
// argument vector. A word never holds a blank outside quotes, an argument
// never holds a quote, and arguments joined into a tail split back the same.
// "%%" is a percent and nothing else is taken. Arguments handed to a batch
// file, either as the loader gives them or on a command line, reach a
// program that the batch file passes %1..%9 to as the same arguments.
//
// Input: lines; every line but the last is an argument of the batch file,
// the last is a line of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/command/command_line.h"
#include "platform/command/internal_commands.h"

using namespace tq::platform::command;
using Words = std::vector<std::string>;

namespace {

constexpr std::string_view kPassOn = "PROG %1 %2 %3 %4 %5 %6 %7 %8 %9";

bool is_suffix(std::string_view tail, std::string_view line) {
  return tail.size() <= line.size() && line.substr(line.size() - tail.size()) == tail;
}

// No blank outside quotes; only the last word may leave a quote open.
void check_words(std::string_view text) {
  const Words words = split_words(text);
  for (size_t k = 0; k < words.size(); ++k) {
    TQ_FUZZ_CHECK(!words[k].empty());
    bool quoted = false;
    for (char c : words[k]) {
      if (c == '"') quoted = !quoted;
      TQ_FUZZ_CHECK(quoted || !is_blank(c));
    }
    TQ_FUZZ_CHECK(!quoted || k + 1 == words.size());
  }
  std::string rejoined;
  for (const auto& w : words) rejoined += (rejoined.empty() ? "" : " ") + w;
  TQ_FUZZ_CHECK(split_words(rejoined) == words);

  const Words args = program_arguments(text);
  TQ_FUZZ_CHECK(args.size() == words.size());
  for (const auto& a : args) TQ_FUZZ_CHECK(a.find('"') == std::string::npos);
  TQ_FUZZ_CHECK(program_arguments(join_arguments(args)) == args);
}

void check_line(std::string_view line) {
  const CommandWord word = split_command(line);
  TQ_FUZZ_CHECK(word.name.find('"') == std::string::npos);
  TQ_FUZZ_CHECK(is_suffix(word.tail, line));
  TQ_FUZZ_CHECK(word.tail.empty() || is_blank(word.tail[0]) || word.tail[0] == '/');
  check_words(word.tail);
  if (const auto internal = match_internal(line); internal.command)
    TQ_FUZZ_CHECK(is_suffix(internal.tail, line));
}

// The arguments a program gets from the batch line that passes them on.
Words passed_on(const Words& params) {
  return program_arguments(split_command(substitute_parameters(kPassOn, params)).tail);
}

std::string doubled_percents(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '%' ? std::string("%%") : std::string(1, c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Words args;
  for (size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    args.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  const std::string_view line = text;

  Words expected;
  for (size_t k = 0; k < args.size() && k < 9; ++k) expected.push_back(unquote(args[k]));

  // As the loader hands them over: each argument one parameter, quoted
  // when it holds a blank.
  Words params{"GO.BAT"};
  for (const auto& a : args) params.push_back(join_arguments({a}));
  TQ_FUZZ_CHECK(passed_on(params) == expected);

  // As a command line names the batch file with them.
  const CommandWord call = split_command("GO.BAT " + join_arguments(args));
  Words typed{call.name};
  for (auto& w : split_words(call.tail)) typed.push_back(std::move(w));
  TQ_FUZZ_CHECK(passed_on(typed) == expected);

  TQ_FUZZ_CHECK(substitute_parameters(doubled_percents(line), params) == line);
  if (line.find('%') == std::string_view::npos)
    TQ_FUZZ_CHECK(substitute_parameters(line, params) == line);

  check_line(line);
  const std::string substituted = substitute_parameters(line, params);
  const auto first = std::find_if_not(substituted.begin(), substituted.end(), is_blank);
  check_line(std::string_view(substituted).substr(first - substituted.begin()));
  return 0;
}
