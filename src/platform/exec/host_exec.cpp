#include "platform/exec/host_exec.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <optional>

#include "platform/disk/drive_setting.h"
#include "platform/exec/session_reaper.h"
#include "platform/exec/spawn_process.h"
#include "platform/shared_page.h"

extern char** environ;

namespace tq::platform {

namespace {

// The variables this loader sets; inherited values of them are dropped so
// that a child never sees a stale page or view of some earlier program.
constexpr std::array kOwnVariables = {
    kSharedPageVariable, kDrivesVariable,  kDriveVariable,   kDirectoriesVariable,
    kDosVersionVariable, kDosPathVariable, kProgramVariable, kWriteProtectedVariable,
    kStandardInputVariable, kStandardOutputVariable};

bool is_own_variable(std::string_view entry) {
  for (const char* name : kOwnVariables) {
    const std::string_view n(name);
    if (entry.size() > n.size() && entry.substr(0, n.size()) == n && entry[n.size()] == '=')
      return true;
  }
  return false;
}

// Signals a child gets at their defaults whatever this process does with
// them (an ignored signal would otherwise stay ignored across exec): every
// signal that any of our programs catches or ignores belongs here, as the
// new process runs on this one's memory until its program starts.
constexpr std::array kChildDefaultSignals = {
    SIGINT,  SIGQUIT, SIGHUP,  SIGTERM, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT,
    SIGCHLD, SIGWINCH, SIGXFSZ, SIGALRM, SIGUSR1, SIGUSR2, SIGSEGV, SIGABRT, SIGBUS,
    SIGFPE,  SIGILL};
// The signals that end this process, which then ends its child first.
constexpr std::array kEndingSignals = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

// SIGINT and SIGQUIT are meant for the child while it runs. A handler
// already in place knows that itself and stays.
class IgnoreInterrupts {
 public:
  IgnoreInterrupts() {
    ignore_if_default(SIGINT, old_int_);
    ignore_if_default(SIGQUIT, old_quit_);
  }
  ~IgnoreInterrupts() {
    ::sigaction(SIGINT, &old_int_, nullptr);
    ::sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

 private:
  static void ignore_if_default(int sig, struct sigaction& old) {
    ::sigaction(sig, nullptr, &old);
    const bool handled =
        (old.sa_flags & SA_SIGINFO) || (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN);
    if (handled) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(sig, &ignore, nullptr);
  }

  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

std::vector<char*> pointers_of(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

std::string version_text(DosVersion v) {
  std::array<char, 16> buf{};
  std::snprintf(buf.data(), buf.size(), "%d.%02d", v.major, v.minor);
  return buf.data();
}

// The host files a child's redirected standard handles open, closed here
// once it has started (the child holds its own).
class StandardFds {
 public:
  StandardFds(Disk& disk, const StandardFiles& files)
      : input_(open_stream(disk, files.input, O_RDONLY)),
        output_(open_stream(disk, files.output, O_WRONLY | O_APPEND)) {}
  ~StandardFds() {
    for (int fd : {input_, output_})
      if (fd >= 0) ::close(fd);
  }
  StandardFds(const StandardFds&) = delete;
  StandardFds& operator=(const StandardFds&) = delete;
  int input() const { return input_; }
  int output() const { return output_; }
  // A redirection that names a file the host cannot open.
  bool failed() const { return failed_; }

 private:
  int open_stream(Disk& disk, const StandardStream& stream, int flags) {
    if (stream.kind == StandardStream::Kind::console) return -1;
    std::optional<std::string> path = "/dev/null";
    if (stream.kind == StandardStream::Kind::file) path = disk.host_path(stream.dos_path);
    const int fd = path ? ::open(path->c_str(), flags | O_CLOEXEC) : -1;
    if (fd < 0) failed_ = true;
    return fd;
  }

  bool failed_ = false;
  int input_;
  int output_;
};

}  // namespace

std::string drive_map_text(const DriveMap& drives, std::string_view confined) {
  std::string out;
  for (const auto& [letter, folder] : drives) {
    if (!out.empty()) out += ';';
    out += letter;
    if (confined.find(letter) != std::string_view::npos) out += kConfinedMark;
    out += '=';
    out += folder;
  }
  return out;
}

bool is_host_executable(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::access(host_path.c_str(), X_OK) != 0) return false;
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::array<char, 4> head{};
  const auto got = ::read(fd, head.data(), head.size());
  ::close(fd);
  if (got >= 4 && std::memcmp(head.data(),
                              "\x7f"
                              "ELF",
                              4) == 0)
    return true;
  return got >= 2 && head[0] == '#' && head[1] == '!';
}

namespace {

// The first bytes of a regular file, or nothing when it cannot be read.
std::optional<std::array<char, 4>> file_head(const std::string& host_path, long& got) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::array<char, 4> head{};
  got = ::read(fd, head.data(), head.size());
  ::close(fd);
  return head;
}

bool ends_in_com(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".COM";
}

}  // namespace

bool is_dos_executable(const std::string& host_path) {
  long got = 0;
  const auto head = file_head(host_path, got);
  if (!head) return false;
  const auto& h = *head;
  if (got >= 2 && ((h[0] == 'M' && h[1] == 'Z') || (h[0] == 'Z' && h[1] == 'M'))) return true;
  if (!ends_in_com(host_path)) return false;
  const bool elf = got >= 4 && std::memcmp(h.data(), "\x7f" "ELF", 4) == 0;
  const bool script = got >= 2 && h[0] == '#' && h[1] == '!';
  return !elf && !script;
}

int wait_for_child(int pid, const std::function<void()>& stopping,
                   const std::function<void()>& continued) {
  while (true) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WUNTRACED);
    if (done < 0 && errno == EINTR) continue;
    if (done != pid) return -1;
    if (!WIFSTOPPED(status)) return status;
    if (stopping) stopping();
    ::raise(SIGSTOP);
    if (continued) continued();
    ::kill(pid, SIGCONT);
  }
}

HostExec::HostExec(Disk& disk, SharedPage& page, HostExecHooks hooks)
    : disk_(&disk),
      page_(&page),
      hooks_(std::move(hooks)),
      version_(parse_dos_version(std::getenv(kDosVersionVariable))),
      version_text_(version_text(version_)) {
  const char* path = std::getenv(kDosPathVariable);
  search_path_ = path ? path : kDefaultDosPath;
  const char* engine = std::getenv(kDosEngineVariable);
  if (engine && *engine == '/') dos_engine_ = engine;
}

bool HostExec::can_load(const std::string& dos_path) {
  const auto host = disk_->host_path(dos_path);
  if (!host) return false;
  return is_host_executable(*host) || (!dos_engine_.empty() && is_dos_executable(*host));
}

ExecResult HostExec::run(const std::string& dos_path, const std::vector<std::string>& args) {
  const auto full = disk_->full_dos_path(dos_path);
  if (!full) return {};
  if (runs_in_interpreter(*full)) {
    if (!hooks_.run_in_interpreter) return {};
    return hooks_.run_in_interpreter(dos_path, args);
  }
  const auto host = disk_->host_path(*full);
  if (!host) return {};
  if (is_host_executable(*host)) return spawn(*host, *full, args);
  if (dos_engine_.empty() || !is_dos_executable(*host)) return {};
  std::vector<std::string> engine_args{*full};
  engine_args.insert(engine_args.end(), args.begin(), args.end());
  return spawn(dos_engine_, *full, engine_args, Streams::variables);
}

std::optional<std::string> HostExec::find_host_program(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    return std::nullopt;
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string_view dirs(path);
  while (!dirs.empty()) {
    const auto cut = dirs.find(':');
    const auto dir = dirs.substr(0, cut);
    dirs = cut == std::string_view::npos ? std::string_view{} : dirs.substr(cut + 1);
    // Only absolute folders: an empty or relative entry would make the
    // command depend on where the user happens to stand.
    if (dir.empty() || dir.front() != '/') continue;
    for (const auto& n : {name, lower}) {
      const std::string candidate = std::string(dir) + "/" + n;
      if (is_host_executable(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

ExecResult HostExec::run_host_program(const std::string& host_path,
                                      const std::vector<std::string>& args) {
  if (!is_host_executable(host_path)) return {};
  return spawn(host_path, "", args);
}

std::vector<std::string> HostExec::child_environment(const std::string& dos_path,
                                                     Streams streams) const {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (!is_own_variable(*e)) env.emplace_back(*e);
  auto set = [&](const char* name, const std::string& value) {
    env.push_back(std::string(name) + "=" + value);
  };
  if (page_->is_shared()) set(kSharedPageVariable, page_->name());
  set(kDrivesVariable, drive_map_text(disk_->drives(), disk_->confined()));
  set(kDriveVariable, std::string(1, static_cast<char>('A' + disk_->current_drive())));
  if (!disk_->write_protected().empty()) set(kWriteProtectedVariable, disk_->write_protected());
  set(kDirectoriesVariable, disk_->current_directories_text());
  set(kDosVersionVariable, version_text_);
  set(kDosPathVariable, search_path_);
  if (!dos_path.empty()) set(kProgramVariable, dos_path);
  if (streams == Streams::variables) {
    const auto stream = [&](const char* name, const StandardStream& s) {
      if (s.kind != StandardStream::Kind::console)
        set(name, s.kind == StandardStream::Kind::null ? "NUL" : s.dos_path);
    };
    stream(kStandardInputVariable, standard_files().input);
    stream(kStandardOutputVariable, standard_files().output);
  }
  return env;
}

ExecResult HostExec::spawn(const std::string& host_path, const std::string& dos_path,
                           const std::vector<std::string>& args, Streams streams) {
  page_->clear_left_view();
  // The terminal goes first: what giving it away puts into this process's
  // environment (TQ_SCREEN_HELD) is for the child.
  if (hooks_.before_child) hooks_.before_child();
  std::vector<std::string> argv_texts{host_path};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  std::vector<std::string> env_texts = child_environment(dos_path, streams);
  auto argv = pointers_of(argv_texts);
  auto envp = pointers_of(env_texts);

  const auto cwd = disk_->host_path(disk_->current_path());

  ExecResult result;
  {
    IgnoreInterrupts quiet;
    // An ending signal waits until the child is known, so that it is ended
    // with this process rather than left behind.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int s : kEndingSignals) sigaddset(&ending, s);
    sigprocmask(SIG_BLOCK, &ending, &before);
    SpawnRequest request;
    request.path = host_path.c_str();
    request.argv = argv.data();
    request.envp = envp.data();
    request.folder = cwd ? cwd->c_str() : nullptr;
    request.default_signals = kChildDefaultSignals;
    // Killed outright, this process leaves no program running: the child
    // hears of it as of a terminal that hangs up.
    request.parent_death_signal = SIGHUP;
    const StandardFds standard(
        *disk_, streams == Streams::descriptors ? standard_files() : StandardFiles{});
    request.input_fd = standard.input();
    request.output_fd = standard.output();
    const pid_t pid = standard.failed() ? -1 : spawn_process(request).pid;
    const bool spawned = pid > 0;
    if (spawned && hooks_.child_running) hooks_.child_running(pid);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (spawned) {
      const int status = wait_for_child(pid, hooks_.child_stopped, hooks_.child_continued);
      if (hooks_.child_running) hooks_.child_running(0);
      reap_ended_children();
      result.loaded = true;
      if (status >= 0 && WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
      else if (status >= 0 && WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        result.exit_code = 128 + result.signal;
      }
    }
  }
  // A program of ours ended by a signal: the session ends with it, here too
  // (the terminal host's handler gives the terminal back on the way). The
  // signal was the program's, so a core of this process would be litter.
  if (const int sig = page_->ending_signal()) {
    ::prctl(PR_SET_DUMPABLE, 0);
    ::raise(sig);
  }
  if (const auto code = page_->session_end()) throw ProgramExit{*code};
  if (hooks_.after_child) hooks_.after_child();

  if (const auto view = page_->left_view()) {
    disk_->restore_current_directories(view->directories);
    disk_->select_drive(view->drive - 'A');
  }
  return result;
}

}  // namespace tq::platform
