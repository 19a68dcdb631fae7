// The interpreter's environment: the NAME=value strings that SET shows and
// changes, PATH among them, and that batch lines use as %NAME%.
//
// Names are kept in upper case, as DOS stores them; values as typed. Each
// interpreter has its own; a nested one (COMMAND /C, the prompt of COMMAND)
// starts with a copy, so what it sets does not come back, as on DOS.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq::platform::command {

class DosEnvironment {
 public:
  // The strings a freshly booted machine has: COMSPEC and PATH (`path`).
  static DosEnvironment boot(std::string_view path);

  std::optional<std::string> get(std::string_view name) const;
  // An empty value removes the name.
  void set(std::string_view name, std::string_view value);
  // In the order they were first set, as SET lists them.
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace tq::platform::command
