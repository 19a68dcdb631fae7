// What the benchmarks read of the processes they run on a pseudo-terminal:
// the tree below a process, its memory, the machine's load, a median, and
// the end of a frame.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace tq::bench {

inline std::optional<pid_t> parent_of(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream rest(line.substr(close + 2));
  char state;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

// `root` and every process below it.
inline std::vector<pid_t> process_tree(pid_t root) {
  std::vector<pid_t> tree{root};
  DIR* dir = opendir("/proc");
  if (!dir) return tree;
  while (dirent* e = readdir(dir)) {
    const pid_t pid = std::atoi(e->d_name);
    if (pid <= 0 || pid == root) continue;
    for (auto p = parent_of(pid); p && *p > 1; p = parent_of(*p)) {
      if (*p == root) {
        tree.push_back(pid);
        break;
      }
    }
  }
  closedir(dir);
  return tree;
}

// An installed program's path, from the usual folders.
inline std::optional<std::string> find_program(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    const std::string path = std::string(dir) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return std::nullopt;
}

// A field of /proc/<pid>/status in kB (VmHWM: the peak resident memory).
inline long status_kb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return 0;
}

inline std::string comm_of(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string c;
  std::getline(comm, c);
  return c;
}

// The proportional share of memory now (PSS), in kB.
inline long pss_kb(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(rollup, line);)
    if (line.rfind("Pss:", 0) == 0) return std::atol(line.c_str() + 4);
  return 0;
}

// The load average over the last minute.
inline double load_average() {
  double load = -1;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Reads until nothing has come for `quiet`.
inline void until_quiet(testing::PtyTerminal& t, std::chrono::milliseconds quiet) {
  using Clock = std::chrono::steady_clock;
  size_t seen = t.output().size();
  auto since = Clock::now();
  t.wait_for([&] {
    if (t.output().size() != seen) {
      seen = t.output().size();
      since = Clock::now();
    }
    return Clock::now() - since >= quiet;
  });
}

}  // namespace tq::bench
