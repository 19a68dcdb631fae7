// A temporary folder per test, mapped as drives, and small helpers to lay
// out host files and read them back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/disk/disk.h"
#include "platform/disk/host_dir.h"

namespace tq::platform {

namespace fs = std::filesystem;

// Failures show the DOS error number.
inline void PrintTo(DosError e, std::ostream* os) {
  *os << "DOS error " << static_cast<int>(e);
}

// Makes a folder under /tmp and removes it with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tqdisk-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // Read-only folders left by a test must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void put_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The number of a process that has ended (made and reaped here), as the
// writer of a temporary file left by a crash; -1 when none could be made.
inline pid_t ended_process_id() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  if (pid < 0 || waitpid(pid, nullptr, 0) != pid) return -1;
  return pid;
}

inline std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The host names in a folder, sorted, one per line.
inline std::string host_listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string text;
  for (const auto& n : names) text += n + "\n";
  return text;
}

inline std::span<const uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Whether the kernel sees every change to the names in `folder`, so that a
// disk told to watch folders must watch it: the local file systems tests
// run on (ext2-4, tmpfs, xfs, btrfs).
inline bool on_a_local_file_system(const fs::path& folder) {
  struct statfs st {};
  if (statfs(folder.c_str(), &st) != 0) return false;
  const auto type = static_cast<int64_t>(st.f_type);
  return type == 0xEF53 || type == 0x01021994 || type == 0x58465342 || type == 0x9123683E;
}

// A host that counts how often each folder is read, and the watches it
// could not start (a host short of watches falls back on the folders' times).
class CountingHost : public HostFs {
 public:
  // As a disk told to watch its folders has it, unless `watching` is false.
  explicit CountingHost(bool watching = true) {
    if (watching) allow_watches();
  }
  HostError list(const std::string& folder, HostEntries& entries) override {
    ++lists[folder];
    return HostFs::list(folder, entries);
  }
  int watch_folder(const std::string& folder) override {
    const int watch = HostFs::watch_folder(folder);
    unwatched += watch < 0;
    watched += watch >= 0;
    return watch;
  }
  std::map<std::string, int> lists;
  int unwatched = 0;
  int watched = 0;
};

// Drive C: is <temp>/c (made), D: is <temp>/d (not made: "not ready").
class DiskTest : public testing::Test {
 protected:
  DiskTest() { fs::create_directory(c_); }

  std::unique_ptr<Disk> make_disk(std::shared_ptr<HostFs> host = nullptr) {
    return std::make_unique<Disk>(DriveMap{{'C', c_.string()}, {'D', d_.string()}},
                                  std::move(host));
  }

  // Names from a search, one per line: "NAME attributes-in-hex".
  static std::string search(Disk& disk, std::string_view spec, uint8_t attributes,
                            FindDetail detail = FindDetail::full) {
    FindState state;
    std::string text;
    for (DosError e = disk.find_first(spec, attributes, state, detail); e == DosError::none;
         e = disk.find_next(state)) {
      char attr_text[8];
      snprintf(attr_text, sizeof attr_text, " %02X\n", state.found().attributes);
      text += state.found().name + attr_text;
    }
    return text;
  }

  TempFolder temp_;
  fs::path c_ = temp_.path() / "c";
  fs::path d_ = temp_.path() / "d";
};

}  // namespace tq::platform
