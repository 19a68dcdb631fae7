// Which host folders the drive letters stand for.
#include <cstdlib>

#include "platform/disk/disk.h"
#include "platform/disk/host_dir.h"

namespace tq::platform {
namespace {

// Returns a view into `text`, so nothing is copied; a text of blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// "/a/b/" -> "/a/b"; the root stays "/".
std::string without_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

// getenv gives null for an unset variable, and an empty one fails on its first character, so both
// count as no path.
bool is_absolute(const char* path) {
  return path && path[0] == '/';
}

}  // namespace

DriveMap parse_drive_map(std::string_view text) {
  DriveMap map;
  while (!text.empty()) {
    const auto end = text.find(';');
    const std::string_view entry = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // The length is tested first, as the two indexes need it. "C=/" is the shortest entry taken
    // and maps the host's root.
    if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') continue;
    char letter = entry[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') continue;
    // Assigning, not inserting, lets a later entry replace an earlier one: "c=/a/;C=/b" leaves C:
    // on "/b".
    map[letter] = without_trailing_slashes(entry.substr(2));
  }
  return map;
}

DriveMap default_drive_map(const char* xdg_data_home, const char* home) {
  std::string data;
  if (is_absolute(xdg_data_home)) {
    data = without_trailing_slashes(xdg_data_home);
  } else if (is_absolute(home)) {
    data = join_host_path(without_trailing_slashes(home), ".local/share");
  } else {
    return {};
  }
  const std::string c = join_host_path(data, "tqmenu/C");
  HostFs().make_directories(c);  // a failure shows later as drive C: not ready
  return {{'C', c}};
}

DriveMap drive_map_from_environment() {
  const char* setting = std::getenv("TQ_DRIVES");
  // A setting that is not empty but has no usable entry gives an empty map; the default is not
  // tried, and its folder is not made.
  if (setting && *setting) return parse_drive_map(setting);
  return default_drive_map(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace tq::platform
