#include "platform/disk/drive_setting.h"

#include <algorithm>
#include <cstdlib>

#include "platform/disk/host_dir.h"

namespace tq::platform {
namespace {

// Far more than 26 drives and their comments take: a larger file is no
// drive map.
constexpr size_t kDriveFileLimit = 64 * 1024;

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

// The parts of an entry of the form "C=/folder" or "C!=/folder".
struct EntryParts {
  char letter = 0;  // upper case
  bool confined = false;
  std::string folder;  // as it is used: see folder_of
};

// The folder an entry's text after the "=" names: without the blanks around
// it and the slashes at its end, cut until neither is left ("/a/ /" is
// "/a"), so that what is used, shown and handed on is one text that reads
// back as itself.
std::string folder_of(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  text = trimmed(text);
  while (text.size() > 1 &&
         (text.back() == '/' || kBlanks.find(text.back()) != std::string_view::npos))
    text.remove_suffix(1);
  return std::string(text);
}

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// The length of the UTF-8 character at text[i] when it is whole and no C1
// control (U+0080 to U+009F, which a terminal may take as a command), no
// overlong form and no code beyond Unicode; else 0.
size_t printable_utf8_length(std::string_view text, size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  const size_t length = byte > 0xF4    ? 0
                        : byte >= 0xF0 ? 4
                        : byte >= 0xE0 ? 3
                        : byte >= 0xC2 ? 2
                                       : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  const auto second = static_cast<unsigned char>(text[i + 1]);
  const bool c1 = byte == 0xC2 && second < 0xA0;
  const bool overlong = (byte == 0xE0 && second < 0xA0) || (byte == 0xF0 && second < 0x90);
  const bool beyond = (byte == 0xF4 && second >= 0x90) || (byte == 0xED && second >= 0xA0);
  return c1 || overlong || beyond ? 0 : length;
}

// Whether a terminal could take some of `text` as a command: a C0 control
// or DEL, a C1 control written in UTF-8, or a byte 80h to 9Fh of no UTF-8
// character (a C1 control to a terminal of 8-bit characters). Other bytes
// of no UTF-8 character (a name in Latin-1) are no command.
bool holds_control(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (is_control(text[i])) return true;
      ++i;
      continue;
    }
    if (const size_t length = printable_utf8_length(text, i)) {
      i += length;
      continue;
    }
    const bool c1_in_utf8 =
        byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (byte < 0xA0 || c1_in_utf8) return true;
    ++i;
  }
  return false;
}

// What keeps a folder out of both settings, or nothing. A folder must read
// back as itself from both, so it holds nothing one of them cannot carry: a
// ";" (the separator of TQ_DRIVES), a "#" (a comment in the file) or a
// control character (a line end, or a command to the terminal that
// tqm --drives shows the folder on).
const char* folder_text_problem(std::string_view folder) {
  if (folder.find(';') != std::string::npos)
    return "a folder with ; in its name cannot be handed to the programs";
  if (folder.find('#') != std::string::npos)
    return "a folder with # in its name cannot be kept in the drive map file";
  if (holds_control(folder))
    return "a folder with a control character in its name cannot be shown or kept";
  return nullptr;
}

// What is wrong with an entry's form, or nothing; `parts` filled when nothing.
const char* form_problem(std::string_view entry, EntryParts& parts) {
  const auto eq = entry.find('=');
  if (eq == std::string_view::npos) return "not of the form C=/folder";
  const bool confined = eq == 2 && entry[1] == kConfinedMark;
  if (eq != 1 && !confined) return "a drive is one letter, A to Z, before the = (or before !=)";
  char letter = entry[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z')
    return "a drive is one letter, A to Z, before the = (or before !=)";
  std::string folder = folder_of(entry.substr(eq + 1));
  if (folder.empty()) return "no folder after the =";
  if (folder.front() != '/') return "the folder must be an absolute path, starting with /";
  if (const char* wrong = folder_text_problem(folder)) return wrong;
  parts = {letter, confined, std::move(folder)};
  return nullptr;
}

// What is wrong with the host folder a drive maps, or nothing; `usable`
// false when the drive is better left out.
std::string folder_problem(HostFs& host, const std::string& folder, bool& usable) {
  HostStat st;
  usable = true;
  const std::string shown = shown_text(folder);
  const HostError e = host.stat(folder, st);
  switch (e) {
    case HostError::none:
      break;
    case HostError::not_found:
    case HostError::not_directory:
      return "there is no folder " + shown + "; the drive is not ready until there is";
    case HostError::access_denied:
      return shown + " cannot be reached (permission denied)";
    default:
      return shown + " cannot be reached (" + host_error_text(e) + ")";
  }
  if (!st.is_directory) {
    usable = false;
    return shown + " is a file, not a folder; the drive is left out";
  }
  // Readable (opening it for reading finds a folder) and searchable (its
  // "." can be looked at), without listing what may be a large folder.
  int fd = -1;
  HostStat inside;
  if (host.open(folder, HostOpen::read, fd) != HostError::is_directory ||
      host.stat(join_host_path(folder, "."), inside) != HostError::none) {
    if (fd >= 0) host.close(fd);
    return "the folder " + shown + " cannot be read (permission denied)";
  }
  return {};
}

// The setting's name, its entry and folder names are the user's text and
// reach the terminal: shown_text keeps their control bytes from it.
std::string problem_line(const std::string& name, const Entry& entry, const std::string& what) {
  std::string line = shown_text(name);
  if (entry.line > 0) line += ":" + std::to_string(entry.line);
  return line + ": " + shown_text(entry.text) + ": " + what;
}

}  // namespace

DriveMap parse_drive_map(std::string_view text) {
  DriveMap map;
  for (const Entry& e : entries_of(text, DriveSyntax::environment)) {
    EntryParts parts;
    if (!form_problem(e.text, parts)) map[parts.letter] = std::move(parts.folder);
  }
  return map;
}

std::string parse_confined_drives(std::string_view text) {
  std::string letters;
  for (const Entry& e : entries_of(text, DriveSyntax::environment)) {
    EntryParts parts;
    if (form_problem(e.text, parts)) continue;
    // A later entry for the letter decides.
    std::erase(letters, parts.letter);
    if (parts.confined) letters += parts.letter;
  }
  std::sort(letters.begin(), letters.end());
  return letters;
}

DriveSetting read_drive_setting(std::string_view text, DriveSyntax syntax,
                                const std::string& name, HostFs& host) {
  DriveSetting setting;
  setting.source = name;
  for (const Entry& e : entries_of(text, syntax)) {
    EntryParts parts;
    if (const char* wrong = form_problem(e.text, parts)) {
      setting.problems.push_back(problem_line(name, e, wrong));
      continue;
    }
    bool usable = true;
    if (const auto wrong = folder_problem(host, parts.folder, usable); !wrong.empty())
      setting.problems.push_back(problem_line(name, e, wrong));
    if (!usable) continue;
    if (setting.drives.contains(parts.letter))
      setting.problems.push_back(problem_line(
          name, e,
          std::string("drive ") + parts.letter + ": is given twice; this later folder is used"));
    setting.drives[parts.letter] = parts.folder;
    std::erase(setting.confined, parts.letter);
    if (parts.confined) setting.confined += parts.letter;
  }
  std::sort(setting.confined.begin(), setting.confined.end());
  return setting;
}

std::string drive_file_text(const DriveMap& drives, std::string_view confined) {
  std::string text;
  for (const auto& [letter, folder] : drives) {
    text += letter;
    if (confined.find(letter) != std::string_view::npos) text += kConfinedMark;
    text += '=' + folder + '\n';
  }
  return text;
}

std::string shown_text(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  const auto escaped = [&](unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  };
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    if (byte < 0x80) {
      if (is_control(static_cast<char>(byte)))
        escaped(byte);
      else
        out += static_cast<char>(byte);
      ++i;
      continue;
    }
    const size_t length = printable_utf8_length(text, i);
    if (length == 0) {
      escaped(byte);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

namespace {

// Drive C:'s folder without a setting; empty when neither names a place.
std::string default_c_folder(const char* xdg_data_home, const char* home) {
  std::string data;
  if (is_absolute(xdg_data_home)) {
    data = without_trailing_slashes(xdg_data_home);
  } else if (is_absolute(home)) {
    data = join_host_path(without_trailing_slashes(home), ".local/share");
  } else {
    return {};
  }
  return join_host_path(data, "tqmenu/C");
}

}  // namespace

DriveMap default_drive_map(const char* xdg_data_home, const char* home) {
  const std::string c = default_c_folder(xdg_data_home, home);
  if (c.empty()) return {};
  HostFs().make_directories(c);  // a failure shows later as drive C: not ready
  // D: shows the host's own programs and files, so that setup's search and
  // its browser find vim or htop on a first installation.
  return {{'C', c}, {'D', "/"}};
}

std::string drive_file_path(const char* xdg_config_home, const char* home) {
  if (is_absolute(xdg_config_home))
    return join_host_path(without_trailing_slashes(xdg_config_home), "tqmenu/drives");
  if (is_absolute(home)) return join_host_path(without_trailing_slashes(home), ".config/tqmenu/drives");
  return {};
}

DriveSetting find_drive_setting(const DriveEnvironment& environment) {
  HostFs host;
  if (environment.tq_drives && *environment.tq_drives)
    return read_drive_setting(environment.tq_drives, DriveSyntax::environment, "TQ_DRIVES", host);

  std::vector<std::string> problems;
  const std::string file = drive_file_path(environment.xdg_config_home, environment.home);
  HostStat st;
  // No file is no mistake; any other reason not to read one is.
  HostError e = file.empty() ? HostError::not_found : host.stat(file, st);
  if (e == HostError::none && st.is_directory) e = HostError::is_directory;
  std::string text;
  if (e == HostError::none) e = host.read_whole(file, text, kDriveFileLimit);
  if (e == HostError::none) return read_drive_setting(text, DriveSyntax::file, file, host);
  if (e != HostError::not_found)
    problems.push_back(shown_text(file) + ": cannot be read (" + host_error_text(e) +
                       "); drive C: is the default folder");

  DriveSetting setting;
  setting.from_default = true;
  setting.problems = std::move(problems);
  const std::string c = default_c_folder(environment.xdg_data_home, environment.home);
  // The default is handed to the programs and shown as a setting is, so
  // it takes a setting's checks of its text.
  const char* wrong = c.empty() ? nullptr : folder_text_problem(c);
  if (c.empty()) {
    setting.problems.push_back(
        "neither HOME nor XDG_DATA_HOME gives a place for drive C:; set TQ_DRIVES");
  } else if (wrong) {
    setting.problems.push_back("the default folder of drive C:, " + shown_text(c) + ": " + wrong +
                               "; set TQ_DRIVES");
  } else {
    setting.drives = default_drive_map(environment.xdg_data_home, environment.home);
    setting.source = c;
  }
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
