/*
 * Finds the DOS path of the running executable by trying the most specific source first. A path
 * from the environment is accepted only if it leads to this same file, since the variable may be
 * inherited from another program.
 */
#include "platform/runtime/own_path.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/command/command_line.h"
#include "platform/disk/disk.h"
#include "platform/exec/host_exec.h"

namespace tq::platform::runtime {

namespace {

constexpr const char* kSelf = "/proc/self/exe";

bool same_file(const std::string& a, const char* b) {
  struct stat sa {
  }, sb{};
  // Device and inode together identify a file, whatever path leads to it.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::string real_path_of_self() {
  char buf[PATH_MAX];
  if (!::realpath(kSelf, buf)) return {};
  return buf;
}

}  // namespace

std::string own_dos_path(Disk& disk) {
  if (const char* loaded = std::getenv(kProgramVariable)) {
    const auto full = disk.full_dos_path(loaded);
    const auto host = full ? disk.host_path(*full) : std::nullopt;
    if (host && same_file(*host, kSelf)) return *full;
  }
  const std::string self = real_path_of_self();
  if (!self.empty())
    if (auto dos = disk.dos_path_of(self)) return *dos;
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole string is
  // kept.
  std::string name = self.substr(self.find_last_of('/') + 1);
  if (name.empty()) name = "PROGRAM.EXE";
  std::string dir = disk.current_path();
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir + command::upper(name);
}

}  // namespace tq::platform::runtime
