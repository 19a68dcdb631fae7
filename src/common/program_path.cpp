/*
 * Answers with argument zero when DOS supplies a program path, and otherwise builds one from the
 * current drive and directory.
 */
#include "common/program_path.h"

#include <algorithm>
#include <cctype>

#include "platform/disk/disk.h"
#include "platform/exec/exec.h"

namespace tq::common {

std::string program_path(platform::Machine& machine, std::string_view argument_zero,
                         std::string_view file_name) {
  if (!argument_zero.empty() && machine.exec().dos_version().major >= 3) {
    const auto blank = std::find_if(argument_zero.begin(), argument_zero.end(),
                                    [](unsigned char c) { return std::isspace(c) != 0; });
    return std::string(argument_zero.begin(), blank);
  }
  auto& disk = machine.disk();
  std::string path(1, static_cast<char>('A' + disk.current_drive()));
  path += ":\\";
  path += disk.current_directory(0).value;
  // At the root the path is still "C:\" and already ends in a backslash; "C:\TQMENU" needs one
  // before the file name.
  if (path.back() != '\\') path += '\\';
  path += file_name;
  return path;
}

}  // namespace tq::common
