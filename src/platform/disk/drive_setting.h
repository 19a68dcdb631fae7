// Where the drive map comes from, and what is wrong with it.
//
// The map in force is, in this order: TQ_DRIVES when it is set and not
// empty ("C=/home/me/dos/c;D=/"); else the drive map file,
// $XDG_CONFIG_HOME/tqmenu/drives (~/.config/tqmenu/drives), one "C=/path"
// a line, "#" starting a comment; else C: in a folder under the user's data
// directory, made when missing, and D: the host's root.
//
// "C!=/path" confines drive C: to its folder: a symbolic link in it that
// leads outside the folder is refused there (see Disk::confine). Without
// the "!" links are followed wherever they lead, as the user's own mounts.
//
// Both settings are read with the same checks. The folder is the text after
// the "=" without the blanks around it and the slashes at its end. An entry
// that cannot be used (no "=", a letter that is no drive, an empty or
// relative folder, a host file in place of a folder, a ";", "#" or control
// character that one of the two settings could not carry) is left out; a
// drive given twice takes its later folder; a folder that is missing or
// cannot be read stays mapped (the drive is "not ready" or refuses, as a
// drive without its diskette). Each of these gives one line for the user,
// naming the setting and the entry, its bytes shown as shown_text does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/disk.h"

namespace tq::platform {

struct DriveSetting {
  DriveMap drives;
  // The letters of the confined drives, in order ("C").
  std::string confined;
  // Where the map came from: "TQ_DRIVES", the drive map file's path, or
  // the default folder (`from_default`).
  std::string source;
  bool from_default = false;
  // One line each, "TQ_DRIVES: C=relative: ..." or "<file>:3: ...".
  std::vector<std::string> problems;
};

// The entries of one setting, checked. `text` holds entries separated by
// ";" (TQ_DRIVES) or one a line with "#" comments (the drive map file);
// `name` names the setting in the problem lines.
// The folders are looked at through `host`.
enum class DriveSyntax { environment, file };
class HostFs;
DriveSetting read_drive_setting(std::string_view text, DriveSyntax syntax,
                                const std::string& name, HostFs& host);

// The map in the drive map file's form, one "C=/folder" (or "C!=/folder") a
// line: what read_drive_setting reads back as the same map.
std::string drive_file_text(const DriveMap& drives, std::string_view confined);

// `text` fit to be echoed to a terminal: a backslash doubled, a control
// character, a byte that is no part of a UTF-8 character and a C1 control
// as \xNN; everything else as it is.
std::string shown_text(std::string_view text);

// The drive map file's path: <XDG_CONFIG_HOME or HOME/.config>/tqmenu/drives
// (XDG_CONFIG_HOME only when absolute). Empty when neither gives a place.
std::string drive_file_path(const char* xdg_config_home, const char* home);

// The map in force for these settings (see above). A file that is there but
// cannot be read is a problem, and the default is used.
struct DriveEnvironment {
  const char* tq_drives = nullptr;
  const char* xdg_config_home = nullptr;
  const char* xdg_data_home = nullptr;
  const char* home = nullptr;
};
DriveSetting find_drive_setting(const DriveEnvironment& environment);
// The same over this process's environment.
DriveSetting drive_setting_from_environment();

// Drives shown write-protected, as a distribution diskette with its tab
// open: the letters of TQ_WRITE_PROTECTED ("A"), in any case. The loader
// hands the variable on to every child.
inline constexpr const char* kWriteProtectedVariable = "TQ_WRITE_PROTECTED";
std::string write_protected_from_environment();

}  // namespace tq::platform
