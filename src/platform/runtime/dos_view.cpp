/*
 * Sets the disk's starting drive and directory, either from the environment or from the process's
 * working directory. The middle check compares the two, so that a caller can tell whether an
 * inherited view still fits and fall back to the host folder.
 */
#include "platform/runtime/dos_view.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/disk/disk.h"
#include "platform/exec/host_exec.h"

namespace tq::platform::runtime {

namespace {

bool select_letter(Disk& disk, char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return letter >= 'A' && letter <= 'Z' && disk.select_drive(letter - 'A');
}

}  // namespace

bool take_dos_view_from_environment(Disk& disk) {
  const char* dirs = std::getenv(kDirectoriesVariable);
  const char* drive = std::getenv(kDriveVariable);
  if (!dirs && !drive) return false;
  if (dirs) disk.restore_current_directories(dirs);
  // Only a one-character value selects a drive; anything else leaves the current one, yet the view
  // still counts as taken.
  if (drive && drive[0] && !drive[1]) select_letter(disk, drive[0]);
  return true;
}

bool stands_in_current_directory(Disk& disk) {
  char cwd[PATH_MAX], here[PATH_MAX], there[PATH_MAX];
  const auto dir = disk.host_path(disk.current_path());
  if (!dir || !::getcwd(cwd, sizeof cwd)) return false;
  // Both sides are resolved, so a folder reached through a symbolic link still matches.
  return ::realpath(cwd, here) && ::realpath(dir->c_str(), there) &&
         std::string_view(here) == std::string_view(there);
}

bool enter_host_folder(Disk& disk) {
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return false;
  const auto dos = disk.dos_path_of(cwd);
  if (!dos || dos->size() < 2 || !select_letter(disk, (*dos)[0])) return false;
  return disk.change_directory(*dos) == DosError::none;
}

}  // namespace tq::platform::runtime
