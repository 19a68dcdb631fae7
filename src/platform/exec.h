// Program loading: run a program with wait, and the DOS version.
//
// Two kinds of loader implement it: the host loader (real processes on a
// terminal) and the sim loader (fake programs recorded for tests).
#pragma once

#include <string>
#include <vector>

namespace tq::platform {

struct DosVersion {
  int major = 6, minor = 22;
};

// TQ_DOS_VERSION text ("3.20", "6.22") to a version; nothing sensible gives
// the default 6.22.
DosVersion parse_dos_version(const char* text);

struct ExecResult {
  bool loaded = false;  // false: "cannot load" (not found, not executable)
  int exit_code = 0;
};

class Exec {
 public:
  virtual ~Exec() = default;
  virtual DosVersion dos_version() const = 0;
  // Loads and runs the program named by a DOS path exactly as given (no PATH
  // search) with its argument list (not including argument zero), and waits
  // for it. Batch files run in the command interpreter.
  virtual ExecResult run(const std::string& dos_path, const std::vector<std::string>& args) = 0;
};

}  // namespace tq::platform
