/*
 * Keeps variables in a list searched by upper-case name, so setting "path" and reading "PATH" meet
 * on one entry and no name appears twice.
 */
#include "platform/command/environment.h"

#include <algorithm>

#include "platform/command/command_line.h"

namespace tq::platform::command {

DosEnvironment DosEnvironment::boot(std::string_view path) {
  DosEnvironment env;
  env.set("COMSPEC", "C:\\COMMAND.COM");
  env.set("PATH", path);
  return env;
}

std::optional<std::string> DosEnvironment::get(std::string_view name) const {
  const std::string key = upper(name);
  for (const auto& [n, v] : entries_)
    if (n == key) return v;
  return std::nullopt;
}

void DosEnvironment::set(std::string_view name, std::string_view value) {
  const std::string key = upper(name);
  const auto at = std::find_if(entries_.begin(), entries_.end(),
                               [&](const auto& e) { return e.first == key; });
  if (value.empty()) {
    if (at != entries_.end()) entries_.erase(at);
  } else if (at != entries_.end()) {
    // Replacing the value in place keeps the variable's position in the listing; one removed and
    // set again goes to the end.
    at->second = value;
  } else {
    entries_.emplace_back(key, value);
  }
}

}  // namespace tq::platform::command
