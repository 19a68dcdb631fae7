// Setup's calls to the disk. A No to the DOS error question, answered while
// a call is failing, lets that call fail cleanly and then ends setup.
#include <algorithm>

#include "setup/setup_program.h"

namespace tq::setup {

namespace {
constexpr size_t kPathCells = 80;
}  // namespace

platform::DosResult<std::string> SetupProgram::read_file(std::string_view path,
                                                         platform::FileMode mode) {
  auto result = disk().read_file(path, mode);
  after_disk_call();
  return result;
}

platform::DosError SetupProgram::write_file(std::string_view path, std::string_view bytes,
                                            platform::FileMode mode) {
  const platform::DosError e = disk().write_file(path, bytes, mode);
  after_disk_call();
  return e;
}

platform::DosError SetupProgram::remove_file(std::string_view path) {
  const platform::DosError e = disk().remove(path);
  after_disk_call();
  return e;
}

platform::DosError SetupProgram::rename_file(std::string_view from, std::string_view to) {
  const platform::DosError e = disk().rename(from, to);
  after_disk_call();
  return e;
}

bool SetupProgram::exists(std::string_view path) {
  const bool there = disk().exists(path);
  after_disk_call();
  return there;
}

bool SetupProgram::file_exists(std::string_view path) {
  // The run marks of a command ("|" direct run, ";" guarded) are no part of
  // the program's path, and DOS takes a path only up to its first blank.
  std::string work(path.substr(0, std::min(path.size(), kPathCells)));
  std::replace(work.begin(), work.end(), '|', ' ');
  std::replace(work.begin(), work.end(), ';', ' ');
  work.resize(std::min(work.find(' '), work.size()));
  if (work.empty()) return false;
  auto& d = disk();
  const auto handle = d.open(work, platform::OpenMode::read, platform::FileMode::binary);
  if (handle) d.close(handle.value);
  after_disk_call();
  return static_cast<bool>(handle);
}

}  // namespace tq::setup
