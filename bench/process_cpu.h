// The CPU time a running process has used, for the idle figures.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace tq::bench {

// Nanoseconds the process has run on a CPU; -1 when it is not there.
inline long long cpu_ns(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  f >> ns;
  return ns;
}

}  // namespace tq::bench
