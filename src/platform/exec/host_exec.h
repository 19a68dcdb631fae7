// The host loader: runs a program file named by a DOS path as a real
// process and waits for it.
//
// A .BAT file (and COMMAND.COM) goes to the command interpreter. A host
// executable (a regular file with the execute bit that is an ELF binary or
// a "#!" script) runs as itself: our own programs are such executables
// installed under DOS names (TQMENU.EXE, SETUP.EXE, ...). A DOS program (see
// is_dos_executable) runs in the DOS engine, the host program named by
// TQ_DOS_ENGINE, as `engine DOS-PATH ARGS...`; its exit code is the
// program's. The engine keeps the terminal whatever the standard files
// are: the redirections reach it as DOS paths (TQ_STDIN, TQ_STDOUT), for
// its handles 0 and 1, as a DOS program's screen and keyboard stay its own
// when its standard output goes to a file.
//
// The child gets:
// - argument zero: its host path (multi-call host programs choose by it);
//   the DOS path it was loaded by is in TQ_PROGRAM;
// - the host folder of the current DOS directory as working directory;
// - the machine's view in its environment: TQ_SHARED (the shared page),
//   TQ_DRIVES (the drive map), TQ_DRIVE and TQ_CWD (current drive and the
//   per-drive current directories), TQ_DOS_VERSION and TQ_PATH;
// - the terminal in its normal modes (the before_child hook, run before the
//   child's environment is made, so that what it sets there reaches the
//   child); the caller takes the terminal back after it (after_child);
// - SIGINT and SIGQUIT at their defaults, while this process ignores them
//   until the child has ended, as a shell does (unless a handler of ours is
//   in place, which tells the terminal's Ctrl-C from a kill itself).
// A child of ours that ends by a signal ends this process too, by the
// signal it left in the shared page: a session of ours ends as a whole. One
// that ends the session with an exit code (SharedPage::end_session) makes
// run() throw ProgramExit with that code.
// A child of ours leaves its current drive and directories in the shared
// page as it ends; the loader takes them over, because on DOS they belong to
// the system rather than to one program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk/disk.h"
#include "platform/exec/exec.h"

namespace tq::platform {

class SharedPage;

// Environment variables of the DOS view handed to a child.
inline constexpr const char* kDrivesVariable = "TQ_DRIVES";
inline constexpr const char* kDriveVariable = "TQ_DRIVE";
inline constexpr const char* kDirectoriesVariable = "TQ_CWD";
inline constexpr const char* kDosVersionVariable = "TQ_DOS_VERSION";
inline constexpr const char* kDosPathVariable = "TQ_PATH";
inline constexpr const char* kProgramVariable = "TQ_PROGRAM";
// The host path of the DOS engine (tqdos); tqm sets it for its session.
inline constexpr const char* kDosEngineVariable = "TQ_DOS_ENGINE";
// A DOS program's redirected standard input and output, for the engine: the
// full DOS path of a file on a drive, or NUL; unset for the console.
inline constexpr const char* kStandardInputVariable = "TQ_STDIN";
inline constexpr const char* kStandardOutputVariable = "TQ_STDOUT";

// A drive map as TQ_DRIVES text ("C=/home/me/c;D=/"), the letters of
// `confined` marked as such ("C!=/home/me/c").
std::string drive_map_text(const DriveMap& drives, std::string_view confined = {});

struct HostExecHooks {
  // Around every host child: give the terminal away, take it back.
  std::function<void()> before_child;
  std::function<void()> after_child;
  // Runs a batch file or COMMAND.COM in the command interpreter.
  std::function<ExecResult(const std::string& dos_path, const std::vector<std::string>& args)>
      run_in_interpreter;
  // The child's process id once it runs, and 0 once it has ended: an ending
  // signal meanwhile ends the child first (the terminal host's signals).
  std::function<void(int pid)> child_running;
  // Around a stop of the job while a child has the terminal: the child has
  // stopped and this process stops next (the screen goes back to the user's
  // shell); then this process has been continued, before the child is.
  std::function<void()> child_stopped;
  std::function<void()> child_continued;
};

class HostExec : public Exec {
 public:
  // The disk and the page must outlive the loader. The DOS version and the
  // DOS PATH are read from TQ_DOS_VERSION and TQ_PATH now.
  HostExec(Disk& disk, SharedPage& page, HostExecHooks hooks);

  void set_hooks(HostExecHooks hooks) { hooks_ = std::move(hooks); }

  // --- Exec ---
  DosVersion dos_version() const override { return version_; }
  ExecResult run(const std::string& dos_path, const std::vector<std::string>& args) override;
  bool can_load(const std::string& dos_path) override;
  std::string search_path() const override { return search_path_; }
  std::optional<std::string> find_host_program(const std::string& name) override;
  ExecResult run_host_program(const std::string& host_path,
                              const std::vector<std::string>& args) override;

 private:
  // How a child gets the standard files: as its host descriptors 0 and 1,
  // or (the DOS engine) as the variables TQ_STDIN and TQ_STDOUT.
  enum class Streams { descriptors, variables };
  ExecResult spawn(const std::string& host_path, const std::string& dos_path,
                   const std::vector<std::string>& args, Streams streams = Streams::descriptors);
  std::vector<std::string> child_environment(const std::string& dos_path, Streams streams) const;

  Disk* disk_;
  SharedPage* page_;
  HostExecHooks hooks_;
  DosVersion version_;
  std::string version_text_;
  std::string search_path_;
  std::string dos_engine_;
};

// Whether a host file can be run: a regular file with the execute bit whose
// first bytes are an ELF header or "#!".
bool is_host_executable(const std::string& host_path);

// Whether a host file is a DOS program for the engine: its first two bytes
// are "MZ" or "ZM", or its name ends in .COM and it is neither an ELF
// binary nor a "#!" script (a .COM has no header to tell it by).
bool is_dos_executable(const std::string& host_path);

// Waits for the child `pid` to end; its wait status, or -1 when it is not
// this process's child. A child that stops (the user stopped the job, or it
// stopped itself) stops this process with it, so that the user's shell sees
// the job stop; continued, this process continues the child. `stopping`
// runs before this process stops, `continued` after (either may be empty).
int wait_for_child(int pid, const std::function<void()>& stopping = {},
                   const std::function<void()>& continued = {});

}  // namespace tq::platform
