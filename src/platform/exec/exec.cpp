/*
 * Turns version text into numbers and sorts program paths by their last component, ignoring case,
 * so that batch files and the interpreter can be told from programs a loader starts.
 */
#include "platform/exec/exec.h"

#include <cctype>
#include <string>
#include <string_view>

namespace tq::platform {

DosVersion parse_dos_version(const char* text) {
  const DosVersion fallback;
  if (!text) return fallback;
  const std::string_view s(text);
  // "M.mm": one or two digits, a dot, one or two digits.
  const auto dot = s.find('.');
  // These limits also keep number() from seeing an empty part, which it would accept as 0, or one
  // long enough to overflow an int.
  if (dot == std::string_view::npos || dot == 0 || dot > 2 || s.size() - dot - 1 == 0 ||
      s.size() - dot - 1 > 2)
    return fallback;
  auto number = [](std::string_view digits, int& out) {
    out = 0;
    for (char c : digits) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  DosVersion v;
  if (!number(s.substr(0, dot), v.major) || !number(s.substr(dot + 1), v.minor)) return fallback;
  // "3.3" means 3.30, as DOS writes its minor version in hundredths.
  if (s.size() - dot - 1 == 1) v.minor *= 10;
  // Major versions 0 and 1 are refused, so "1.10" gives 6.22.
  if (v.major < 2) return fallback;
  return v;
}

namespace {

std::string upper_base_name(std::string_view path) {
  // The colon counts too, so "C:command" gives "COMMAND".
  const auto cut = path.find_last_of("\\:");
  std::string base(cut == std::string_view::npos ? path : path.substr(cut + 1));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return base;
}

}  // namespace

bool is_interpreter_name(std::string_view dos_path) {
  const auto base = upper_base_name(dos_path);
  return base == "COMMAND" || base == "COMMAND.COM";
}

bool runs_in_interpreter(std::string_view dos_path) {
  return is_interpreter_name(dos_path) || upper_base_name(dos_path).ends_with(".BAT");
}

}  // namespace tq::platform
