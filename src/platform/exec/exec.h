// Program loading: run a program with wait, and the DOS version.
//
// Two kinds of loader implement it: the host loader (real processes on a
// terminal) and the sim loader (fake programs recorded for tests).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq::platform {

struct DosVersion {
  int major = 6, minor = 22;
};

// TQ_DOS_VERSION text ("3.20", "6.22") to a version; nothing sensible gives
// the default 6.22.
DosVersion parse_dos_version(const char* text);

// Program files the command interpreter runs itself rather than a loader:
// batch files (.BAT) and the interpreter, COMMAND or COMMAND.COM on any path.
bool is_interpreter_name(std::string_view dos_path);
bool runs_in_interpreter(std::string_view dos_path);

// The DOS PATH when TQ_PATH does not give one: the root of C:, then the
// usual installation directory.
inline constexpr const char* kDefaultDosPath = "C:\\;C:\\TQMENU";

// DOS's exit from anywhere in a program: thrown by the program, caught by
// whatever started it (the program runtime, the sim loader), which ends the
// program with this exit code.
struct ProgramExit {
  int code = 0;
};

// A program of ours that cannot go on, for a reason that starting it again
// does not mend (its settings file cannot be read): thrown by the program,
// caught by the program runtime, which puts `reason` on standard error and
// ends the whole session with exit code 1, so that tqm's exit status tells
// the failure too.
struct SessionFailure {
  std::string reason;
};

struct ExecResult {
  bool loaded = false;  // false: "cannot load" (not found, not executable)
  int exit_code = 0;
  int signal = 0;  // the host signal that ended the program, 0 when it exited
};

// Where a program's standard input or output goes: the console, a file on a
// drive, or the NUL device (nothing to read, writes dropped).
struct StandardStream {
  enum class Kind { console, file, null } kind = Kind::console;
  std::string dos_path;  // Kind::file: the full DOS path of a file that exists
};

// The command interpreter's redirections and pipes, for the programs it
// starts: a loader hands them to a program as its standard handles 0 and 1.
struct StandardFiles {
  StandardStream input;   // read from its start
  StandardStream output;  // written at its end
};

class Exec {
 public:
  virtual ~Exec() = default;
  virtual DosVersion dos_version() const = 0;
  // Loads and runs the program named by a DOS path exactly as given (no PATH
  // search) with its argument list (not including argument zero), and waits
  // for it. Batch files run in the command interpreter.
  virtual ExecResult run(const std::string& dos_path, const std::vector<std::string>& args) = 0;

  // The standard input and output of the programs run from now on, until
  // set again; the console by default.
  void set_standard_files(StandardFiles files) { standard_files_ = std::move(files); }
  const StandardFiles& standard_files() const { return standard_files_; }

  // --- for the command interpreter's program search ---
  // Whether `dos_path` (a full DOS path) names a file that run() can load as
  // a program. Batch files are the interpreter's own business and need not
  // count. A loader that cannot tell says no, and the search finds nothing.
  virtual bool can_load(const std::string& dos_path) {
    (void)dos_path;
    return false;
  }
  // The DOS PATH: directories separated by ";".
  virtual std::string search_path() const { return kDefaultDosPath; }
  // A program of the host outside every drive, found by its bare name on the
  // host's own search path ("vim", "top"): its host path, or nothing.
  virtual std::optional<std::string> find_host_program(const std::string& name) {
    (void)name;
    return std::nullopt;
  }
  // Runs such a host program by its host path, as run() does.
  virtual ExecResult run_host_program(const std::string& host_path,
                                      const std::vector<std::string>& args) {
    (void)host_path;
    (void)args;
    return {};
  }

 private:
  StandardFiles standard_files_;
};

}  // namespace tq::platform
