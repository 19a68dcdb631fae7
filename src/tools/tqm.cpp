// tqm: the command the user types.
//
// It boots the machine (drives, a fresh shared screen, the clock offset at
// nought) and runs TQM.BAT from the root of drive C: through the command
// interpreter, as typing TQM at the C:\ prompt would; the loop TQM.BAT ->
// TQMENU.EXE -> tqsys.bat -> program -> TQM.BAT then runs as on DOS until
// the menu's exit to DOS leaves an empty tqsys.bat.
//
// On a terminal the whole loop runs on one held alternate screen, so the
// user's shell shows only once tqm has ended. Between two programs the
// terminal is the interpreter's plain console: what a program printed stays,
// and the batch files' own output (ECHO, PAUSE, messages) follows it below.
//
// tqm --run is one line typed at a DOS prompt in the user's own terminal:
// the interpreter's output and the host programs' output stay in the
// user's screen and scrollback, and a full-screen program of ours takes
// the alternate screen only while it runs.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command/command_interpreter.h"
#include "platform/disk/disk.h"
#include "platform/runtime/dos_program.h"
#include "platform/runtime/dos_view.h"
#include "tools/demo.h"

namespace {

using tq::platform::Disk;
using tq::platform::command::CommandInterpreter;
namespace runtime = tq::platform::runtime;

constexpr const char* kLoader = "C:\\TQM.BAT";

constexpr std::string_view kUsage =
    "Usage: tqm [OPTION]\n"
    "Runs the TQMENU menu system: C:\\TQM.BAT, as typing TQM at the C:\\ prompt.\n"
    "\n"
    "  --run \"LINE\"   run one DOS command line in the command interpreter, from\n"
    "                 the DOS path of the current folder (C:\\ when it is on no\n"
    "                 drive), as at a DOS prompt in this terminal; its output\n"
    "                 goes to standard output when that is not a terminal\n"
    "  --demo [DIR]   try the menu system in a demonstration drive\n"
    "  --setup        run SETUP.EXE from the distribution folder, to install\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "Environment: TQ_DRIVES maps DOS drives onto host folders\n"
    "(TQ_DRIVES=\"C=/home/me/dos/c;D=/\"; without it C: is\n"
    "~/.local/share/tqmenu/C), TQ_DOS_VERSION the DOS version the programs see\n"
    "(default 6.22), TQ_PATH the DOS PATH (default C:\\;C:\\TQMENU),\n"
    "TQ_SOUND=off, TQ_MOUSE=off.\n";

int usage_error(std::string_view what) {
  std::fprintf(stderr, "tqm: %.*s\nTry 'tqm --help'.\n", static_cast<int>(what.size()),
               what.data());
  return 2;
}

// What the user needs when there is nothing to run yet.
void explain_install(const tq::platform::DriveMap& drives) {
  const auto c = drives.find('C');
  if (c == drives.end()) {
    std::fprintf(stderr,
                 "tqm: drive C: is not mapped. Map it in TQ_DRIVES, for example\n"
                 "  TQ_DRIVES=\"C=$HOME/dos/c\" tqm\n");
    return;
  }
  std::fprintf(stderr,
               "tqm: there is no TQM.BAT in the root of drive C: (%s).\n"
               "To try the menu system, type tqm --demo. To install it, put the files\n"
               "of the build's dist folder into C:\\TQMENU with a TQM.DAT of your\n"
               "entries, and write C:\\TQM.BAT (the README shows both); then type tqm\n"
               "again.\n",
               c->second.c_str());
}

int run_line(int argc, char** argv, const std::string& line) {
  runtime::SessionOptions options{true, "tqm", true};
  return runtime::run_dos_session(argc, argv, options,
                                  [&](runtime::DosSession& session, const auto&) {
                                    Disk& disk = session.machine.disk();
                                    if (!runtime::enter_host_folder(disk)) {
                                      disk.select_drive('C' - 'A');
                                      disk.change_directory("\\");
                                    }
                                    const auto console = session.take_console();
                                    CommandInterpreter interpreter(session.machine, console.get());
                                    const auto result = interpreter.run_line(line);
                                    return result.loaded ? result.exit_code : 1;
                                  });
}

int run_loader(int argc, char** argv) {
  {
    const auto drives = tq::platform::drive_map_from_environment();
    Disk disk(drives);
    if (!disk.exists(kLoader)) {
      explain_install(drives);
      return 1;
    }
  }
  runtime::SessionOptions options{true, "tqm", false};
  return runtime::run_dos_session(argc, argv, options,
                                  [](runtime::DosSession& session, const auto&) {
                                    Disk& disk = session.machine.disk();
                                    disk.select_drive('C' - 'A');
                                    disk.change_directory("\\");
                                    const auto console = session.take_console();
                                    CommandInterpreter interpreter(session.machine, console.get());
                                    interpreter.run_line("TQM");
                                    return 0;
                                  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return run_loader(1, argv);
  const auto option = args[0];
  if (option == "--help" || option == "-h") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return 0;
  }
  if (option == "--version") {
    std::printf("tqm %s\n", TQ_VERSION);
    return 0;
  }
  if (option == "--run") {
    if (args.size() != 2) return usage_error("--run takes one command line, in quotes");
    return run_line(1, argv, std::string(args[1]));
  }
  if (option == "--demo") {
    if (args.size() > 2) return usage_error("--demo takes at most one folder");
    const int laid_out = tq::tools::lay_out_demo(args.size() == 2 ? std::string(args[1]) : "");
    if (laid_out != 0) return laid_out;
    return run_loader(1, argv);
  }
  if (option == "--setup") {
    std::fprintf(stderr, "tqm: %.*s comes with the programs it starts; this build has none yet.\n",
                 static_cast<int>(option.size()), option.data());
    return 1;
  }
  return usage_error("unknown option " + std::string(option));
}
