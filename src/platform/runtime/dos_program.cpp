#include "platform/runtime/dos_program.h"

#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "platform/disk/disk.h"
#include "platform/disk/drive_setting.h"
#include "platform/exec/host_exec.h"
#include "platform/exec/session_reaper.h"
#include "platform/runtime/dos_view.h"
#include "platform/runtime/headless_host.h"
#include "platform/runtime/own_path.h"
#include "platform/session_folder.h"
#include "platform/shared_page.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_host.h"

namespace tq::platform::runtime {

namespace {

// The exit code of a program that cannot run or go on.
constexpr int kCannotRun = 1;
// How long what a session leaves running is given to end as the session
// ends, before it is killed.
constexpr int kLeftRunningGraceMs = 2000;
// Allocations from this size on are mappings of their own (glibc's default).
constexpr int kOwnMappingFrom = 128 * 1024;

void write_stdout(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The interpreter's console without a terminal: a copy on standard output.
class StandardOutput final : public command::ConsoleMirror {
 public:
  void write(std::string_view text) override { write_stdout(text); }
};

// The interpreter's console on the terminal, for as long as it lives.
class TerminalConsole final : public command::ConsoleMirror {
 public:
  explicit TerminalConsole(terminal::TerminalHost& host) : host_(&host) { host_->begin_console(); }
  ~TerminalConsole() override { host_->end_console(); }
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void write(std::string_view text) override { host_->console_write(text); }
  void clear() override { host_->console_clear(); }

 private:
  terminal::TerminalHost* host_;
};

// The terminal when standard output is one and it can be taken over, else
// nothing (the program runs headless).
std::unique_ptr<terminal::TerminalHost> start_terminal(SharedState& state,
                                                       const SessionOptions& options) {
  if (!::isatty(STDOUT_FILENO)) return nullptr;
  const terminal::ScreenUse use = options.console_on_user_screen ? terminal::ScreenUse::user_console
                                  : options.screen_when_drawn
                                      ? terminal::ScreenUse::console_until_drawn
                                      : terminal::ScreenUse::alternate;
  auto host = std::make_unique<terminal::TerminalHost>(state.video, use, &state.picture);
  try {
    host->start();
  } catch (const terminal::TerminalRefused& e) {
    // A screen that cannot be shown is no reason to run blind.
    std::fprintf(stderr, "%s: %s\n", options.program_name.c_str(), e.what());
    std::exit(1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s; running without the screen\n", options.program_name.c_str(),
                 e.what());
    return nullptr;
  }
  return host;
}

// The new session's folder, removed by an ending signal too.
std::optional<SessionFolder> start_session_folder(const std::string& program_name) {
  std::string problem;
  auto folder = SessionFolder::create(problem);
  if (!folder)
    std::fprintf(stderr, "%s: %s; the hand-off files are shared with other sessions\n",
                 program_name.c_str(), problem.c_str());
  terminal::SignalHandlers::remove_at_ending(folder ? folder->path() : "", kHandOffNames);
  return folder;
}

}  // namespace

int run_dos_session(int argc, char** argv, const SessionOptions& options,
                    const SessionProgram& program) {
  // A size limit makes a write fail, to be reported, rather than end the
  // program half-way.
  ::signal(SIGXFSZ, SIG_IGN);
  // Big buffers (a big folder's names, its alias table) go back to the
  // system as soon as they are freed, rather than staying with the heap:
  // glibc would otherwise raise its threshold past the first one freed.
  ::mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
  SharedPage page = options.fresh_machine ? SharedPage::create() : SharedPage::from_environment();
  // A new session keeps its hand-off files to itself; a program of a
  // session finds them in the session's folder.
  const std::optional<SessionFolder> session_folder =
      options.fresh_machine ? start_session_folder(options.program_name) : std::nullopt;
  // Whatever the session's programs leave running comes here, to be ended
  // with the session.
  if (options.fresh_machine) become_session_reaper();
  const DriveSetting drives = drive_setting_from_environment();
  Disk disk(drives.drives);
  for (const char letter : drives.confined) disk.confine(letter);
  if (const auto folder = hand_off_folder_from_environment()) disk.keep_hand_offs_in(*folder);
  for (const char letter : write_protected_from_environment()) disk.write_protect(letter);
  // A program started by one of ours begins in the DOS view handed down; one
  // started from a host shell (also a shell that one of ours started, where
  // the user may have moved) begins where the user stands.
  if (!options.fresh_machine &&
      (!take_dos_view_from_environment(disk) || !stands_in_current_directory(disk)))
    enter_host_folder(disk);

  // Should this program end by a signal, its parent of ours ends with it.
  terminal::TerminalHost::set_session_slot(page.ending_signal_slot());
  auto terminal = start_terminal(page.state(), options);
  if (!terminal && options.needs_terminal) {
    std::fprintf(stderr, "%s needs a terminal to show its screen on; standard output is none.\n",
                 options.program_name.c_str());
    page.end_session(kCannotRun);
    return kCannotRun;
  }
  // Without a terminal an ending signal still ends a child first.
  std::optional<terminal::SignalHandlers> endings;
  if (!terminal) endings.emplace(terminal::SignalHandlers::Scope::endings);
  HeadlessHost headless;
  Host& host = terminal ? static_cast<Host&>(*terminal) : static_cast<Host&>(headless);
  Machine machine(host, page.state());
  if (terminal) terminal->set_pointer_source(&machine.mouse);

  const auto take_console = [&terminal]() -> std::unique_ptr<command::ConsoleMirror> {
    if (terminal) return std::make_unique<TerminalConsole>(*terminal);
    return std::make_unique<StandardOutput>();
  };
  HostExec exec(disk, page, {});
  exec.set_hooks({
      [&] {
        if (terminal) terminal->suspend();
      },
      [&] {
        if (terminal) terminal->resume();
      },
      [&](const std::string& path, const std::vector<std::string>& args) {
        const auto console = take_console();
        command::CommandInterpreter interpreter(machine, console.get());
        return interpreter.run_script(path, args);
      },
      [](int pid) { terminal::SignalHandlers::set_child(pid); },
      [&] {
        if (terminal) terminal->child_stopped();
      },
      [&] {
        if (terminal) terminal->child_continued();
      },
  });
  machine.attach(disk, exec);

  std::vector<std::string> args{options.own_path ? own_dos_path(disk) : std::string()};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  DosSession session{machine, terminal == nullptr, take_console, [&terminal] {
                       if (terminal) terminal->take_screen();
                     }};
  int code = 0;
  std::optional<std::string> failure;
  try {
    code = program(session, args);
  } catch (const ProgramExit& e) {
    code = e.code;
  } catch (const SessionFailure& e) {
    failure = e.reason;
    code = kCannotRun;
  } catch (const InputEnded&) {
    // Nothing can come any more: the session ends rather than run on.
    failure = "standard input has ended";
    code = kCannotRun;
  } catch (const std::exception& e) {
    failure = e.what();
    code = 1;
  }
  if (failure) page.end_session(code);
  if (!options.fresh_machine)
    page.leave_view(
        {static_cast<char>('A' + disk.current_drive()), disk.current_directories_text()});
  // On a terminal the line goes with the program's other standard error,
  // so that it outlasts a screen held for the session.
  if (failure && terminal) terminal->stderr_text(options.program_name + ": " + *failure + "\n");
  // Nothing the session started outlives it, nor has the terminal after it.
  end_every_child(SIGHUP, kLeftRunningGraceMs);
  if (terminal) terminal->stop();
  terminal::TerminalHost::set_session_slot(nullptr);
  if (session_folder) terminal::SignalHandlers::remove_at_ending("", {});
  if (failure && !terminal)
    std::fprintf(stderr, "%s: %s\n", options.program_name.c_str(), failure->c_str());
  return code;
}

int run_dos_program(int argc, char** argv, const DosProgram& program, ScreenNeed need,
                    Secrets secrets) {
  // Not dumpable: no core file, and no other process of the user may read
  // this one's memory. Unlike a core size limit it ends at the next exec,
  // so the programs started from here keep theirs.
  if (secrets == Secrets::held) ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  SessionOptions options;
  options.needs_terminal = need == ScreenNeed::full_screen;
  if (argc > 0 && argv[0]) {
    const std::string_view arg0(argv[0]);
    options.program_name = std::string(arg0.substr(arg0.find_last_of('/') + 1));
  }
  return run_dos_session(argc, argv, options, [&](DosSession& session, const auto& args) {
    return program(session.machine, args);
  });
}

}  // namespace tq::platform::runtime
