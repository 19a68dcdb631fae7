/*
 * Builds the map from drive letters to host folders, with a line of text for each thing wrong in
 * it. find_drive_setting takes the first source that applies and passes text from the environment
 * or the drive file to read_drive_setting, which splits it into entries, checks the form of each
 * and then looks at its folder through the host. parse_drive_map shares the splitting and the form
 * check, but asks the host nothing and drops bad entries without a word. The environment is read
 * in the last three functions alone, so the others work on whatever values they are given.
 */
#include "platform/disk/drive_setting.h"

#include <cstdlib>

#include "platform/disk/host_dir.h"

namespace tq::platform {
namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // A character that is no blank was found above, so the search from the end finds one too.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// "/a/b/" -> "/a/b"; the root stays "/".
std::string without_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

bool is_absolute(const char* path) {
  return path && path[0] == '/';
}

struct Entry {
  std::string_view text;
  int line = 0;  // in the file; 0 for TQ_DRIVES
};

// The entries are views into `text`, which has to outlive them. Blank and comment lines give no
// entry but are counted, so that a problem names the line the user sees in an editor.
std::vector<Entry> entries_of(std::string_view text, DriveSyntax syntax) {
  std::vector<Entry> out;
  const char separator = syntax == DriveSyntax::file ? '\n' : ';';
  int line = 0;
  while (!text.empty()) {
    const auto end = text.find(separator);
    std::string_view entry = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line;
    // Cut before trimming, so "C=/dos # old" becomes "C=/dos". In TQ_DRIVES a "#" is an ordinary
    // character.
    if (syntax == DriveSyntax::file) entry = entry.substr(0, entry.find('#'));
    entry = trimmed(entry);
    if (!entry.empty()) out.push_back({entry, syntax == DriveSyntax::file ? line : 0});
  }
  return out;
}

// What is wrong with an entry's form, or nothing.
const char* form_problem(std::string_view entry, DriveSyntax syntax) {
  const auto eq = entry.find('=');
  if (eq == std::string_view::npos) return "not of the form C=/folder";
  // Refuses both "=/x" (position 0) and "CD=/x" (position 2); past this, entry[0] is the one
  // character before the "=".
  if (eq != 1) return "a drive is one letter, A to Z, before the =";
  const char letter = entry[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
    return "a drive is one letter, A to Z, before the =";
  const std::string_view folder = trimmed(entry.substr(2));
  if (folder.empty()) return "no folder after the =";
  if (folder.front() != '/') return "the folder must be an absolute path, starting with /";
  // Only the file form can get here with a ";", since the environment form was split at each one.
  if (syntax == DriveSyntax::file && folder.find(';') != std::string_view::npos)
    return "a folder with ; in its name cannot be handed to the programs";
  return nullptr;
}

// What is wrong with the host folder a drive maps, or nothing; `usable`
// false when the drive is better left out.
std::string folder_problem(HostFs& host, const std::string& folder, bool& usable) {
  // The returned text and `usable` are separate answers: a missing or unreadable folder gives a
  // text and stays usable, while a path that is no folder gives a text and is not.
  HostStat st;
  usable = true;
  switch (host.stat(folder, st)) {
    case HostError::none:
      break;
    case HostError::not_found:
    case HostError::not_directory:
      return "there is no folder " + folder + "; the drive is not ready until there is";
    case HostError::access_denied:
      return folder + " cannot be reached (permission denied)";
    default:
      return folder + " cannot be reached";
  }
  if (!st.is_directory) {
    usable = false;
    return folder + " is a file, not a folder; the drive is left out";
  }
  // Readable (opening it for reading finds a folder) and searchable (its
  // "." can be looked at), without listing what may be a large folder.
  int fd = -1;
  HostStat inside;
  // is_directory is the good answer here: HostFs::open reports it once the folder has opened for
  // reading, having closed the descriptor again. Looking at "." inside needs the search
  // permission, which reading alone does not show.
  if (host.open(folder, HostOpen::read, fd) != HostError::is_directory ||
      host.stat(join_host_path(folder, "."), inside) != HostError::none) {
    // A descriptor is left only if the path became a regular file after the stat above.
    if (fd >= 0) host.close(fd);
    return "the folder " + folder + " cannot be read (permission denied)";
  }
  return {};
}

std::string problem_line(const std::string& name, const Entry& entry, const std::string& what) {
  std::string line = name;
  if (entry.line > 0) line += ":" + std::to_string(entry.line);
  return line + ": " + std::string(entry.text) + ": " + what;
}

}  // namespace

DriveMap parse_drive_map(std::string_view text) {
  DriveMap map;
  for (const Entry& e : entries_of(text, DriveSyntax::environment)) {
    if (form_problem(e.text, DriveSyntax::environment)) continue;
    char letter = e.text[0];
    // "c=" and "C=" have to meet under one key, or the later entry would not replace the earlier.
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    map[letter] = without_trailing_slashes(trimmed(e.text.substr(2)));
  }
  return map;
}

DriveSetting read_drive_setting(std::string_view text, DriveSyntax syntax,
                                const std::string& name, HostFs& host) {
  DriveSetting setting;
  setting.source = name;
  for (const Entry& e : entries_of(text, syntax)) {
    if (const char* wrong = form_problem(e.text, syntax)) {
      setting.problems.push_back(problem_line(name, e, wrong));
      continue;
    }
    char letter = e.text[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const std::string folder = without_trailing_slashes(trimmed(e.text.substr(2)));
    bool usable = true;
    // A problem alone does not drop the entry; only `usable` does that, below.
    if (const auto wrong = folder_problem(host, folder, usable); !wrong.empty())
      setting.problems.push_back(problem_line(name, e, wrong));
    if (!usable) continue;
    // Tested after the unusable entries are gone, so one that was left out does not count as a
    // first use of its letter.
    if (setting.drives.contains(letter))
      setting.problems.push_back(problem_line(
          name, e, std::string("drive ") + letter + ": is given twice; this later folder is used"));
    setting.drives[letter] = folder;
  }
  return setting;
}

// Has a side effect: it makes the folder on the host. With no usable XDG_DATA_HOME and a HOME of
// "/home/u/", C: becomes "/home/u/.local/share/tqmenu/C". A relative path counts as unset, and
// with neither the map is empty.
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

std::string drive_file_path(const char* xdg_config_home, const char* home) {
  if (is_absolute(xdg_config_home))
    return join_host_path(without_trailing_slashes(xdg_config_home), "tqmenu/drives");
  if (is_absolute(home)) return join_host_path(without_trailing_slashes(home), ".config/tqmenu/drives");
  return {};
}

DriveSetting find_drive_setting(const DriveEnvironment& environment) {
  HostFs host;
  // A variable that is set but empty counts as unset and lets the drive file have its turn.
  if (environment.tq_drives && *environment.tq_drives)
    return read_drive_setting(environment.tq_drives, DriveSyntax::environment, "TQ_DRIVES", host);

  std::vector<std::string> problems;
  const std::string file = drive_file_path(environment.xdg_config_home, environment.home);
  HostStat st;
  if (!file.empty() && host.stat(file, st) == HostError::none) {
    std::string text;
    // A folder under the drive file's name is handled as a file that cannot be read: one problem
    // line, then the default.
    if (!st.is_directory && host.read_whole(file, text) == HostError::none)
      return read_drive_setting(text, DriveSyntax::file, file, host);
    problems.push_back(file + ": cannot be read; drive C: is the default folder");
  }

  DriveSetting setting;
  setting.drives = default_drive_map(environment.xdg_data_home, environment.home);
  setting.from_default = true;
  // Moved in before the check below, so that its line is added after any about the drive file.
  setting.problems = std::move(problems);
  const auto c = setting.drives.find('C');
  if (c == setting.drives.end())
    setting.problems.push_back(
        "neither HOME nor XDG_DATA_HOME gives a place for drive C:; set TQ_DRIVES");
  else
    setting.source = c->second;
  return setting;
}

DriveSetting drive_setting_from_environment() {
  return find_drive_setting({std::getenv("TQ_DRIVES"), std::getenv("XDG_CONFIG_HOME"),
                             std::getenv("XDG_DATA_HOME"), std::getenv("HOME")});
}

DriveMap drive_map_from_environment() {
  return drive_setting_from_environment().drives;
}

std::string write_protected_from_environment() {
  std::string letters;
  if (const char* text = std::getenv(kWriteProtectedVariable))
    for (const char* p = text; *p; ++p) {
      // Anything but a letter is skipped, so "a, B:" gives "AB"; a repeated letter is repeated in
      // the result.
      char c = *p;
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c >= 'A' && c <= 'Z') letters += c;
    }
  return letters;
}

}  // namespace tq::platform
