#include "setup/typed_command.h"

#include <algorithm>

namespace tq::setup {

namespace {

std::string without_blanks(std::string_view text) {
  std::string out(text);
  std::erase(out, ' ');
  return out;
}

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

TypedCommand typed_command(std::string_view typed,
                           const std::function<bool(std::string_view)>& exists) {
  if (typed.find('*') != std::string_view::npos) return {without_blanks(typed), true};
  // Each blank after the first character of the path may end it, and so may
  // the end of the text; the first place where the path names a file wins,
  // so that a blank typed by mistake inside a path ("C:\WP51 \WP.EXE") is
  // taken out as before, and one before an option ends the path.
  const size_t start = typed.find_first_not_of(' ');
  if (start == std::string_view::npos) return {std::string(), exists("")};
  for (size_t end = typed.find(' ', start);; end = typed.find(' ', end + 1)) {
    const bool at_end = end == std::string_view::npos;
    const std::string path = without_blanks(typed.substr(0, at_end ? typed.size() : end));
    if (exists(path)) {
      const std::string_view options = at_end ? std::string_view() : trimmed(typed.substr(end));
      return {options.empty() ? path : path + ' ' + std::string(options), true};
    }
    if (at_end) break;
  }
  return {std::string(trimmed(typed)), false};
}

}  // namespace tq::setup
