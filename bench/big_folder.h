// A big folder as a program folder holds, for the benchmarks of listings.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tq::bench {

// A mix as a program folder holds: 8.3 names, long names that need an alias
// (many sharing their first six characters) and a few folders.
inline std::string host_name(int k) {
  switch (k % 4) {
    case 0:
      return std::string("P").append(std::to_string(k)).append(".EXE");
    case 1:
      return std::string("long program name ").append(std::to_string(k)).append(".exe");
    case 2:
      return std::string("report-").append(std::to_string(k)).append(".txt");
    default:
      return std::string("Mixed_").append(std::to_string(k)).append(".Dat");
  }
}

// Makes `folder` with `count` entries of that mix, one in a hundred a folder.
inline bool fill(const std::filesystem::path& folder, int count) {
  std::filesystem::create_directories(folder);
  for (int k = 0; k < count; ++k) {
    const std::filesystem::path path = folder / host_name(k);
    if (k % 100 == 3) {
      std::filesystem::create_directory(path);
      continue;
    }
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
  }
  return true;
}

}  // namespace tq::bench
