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
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command/command_interpreter.h"
#include "platform/disk/disk.h"
#include "platform/disk/drive_setting.h"
#include "platform/exec/host_exec.h"
#include "platform/runtime/dos_program.h"
#include "platform/runtime/dos_view.h"
#include "tools/demo.h"
#include "tools/distribution.h"

namespace {

using tq::platform::Disk;
using tq::platform::command::CommandInterpreter;
namespace runtime = tq::platform::runtime;

constexpr const char* kLoader = "\\TQM.BAT";
constexpr const char* kSetupProgram = "SETUP.EXE";

constexpr std::string_view kUsage =
    "Usage: tqm [OPTION]\n"
    "Runs the TQMENU menu system: C:\\TQM.BAT (else the TQM.BAT in the root of\n"
    "another drive), as typing TQM at the C:\\ prompt.\n"
    "\n"
    "  --setup        install the menu system: run SETUP.EXE from the distribution,\n"
    "                 shown as drive A:\n"
    "  --demo [DIR]   try the menu system in a demonstration drive\n"
    "  --run \"LINE\"   run one DOS command line in the command interpreter, from\n"
    "                 the DOS path of the current folder (C:\\ when it is on no\n"
    "                 drive), as at a DOS prompt in this terminal; its output\n"
    "                 goes to standard output when that is not a terminal\n"
    "  --drives       show the drive map in force and where it comes from\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "Drives: TQ_DRIVES maps DOS drives onto host folders\n"
    "(TQ_DRIVES=\"C=/home/me/dos/c;D=/\"); without it, the lines of\n"
    "~/.config/tqmenu/drives (C=/home/me/dos/c, # comments); without that, C: is\n"
    "~/.local/share/tqmenu/C and D: the host's root. Links on a drive are\n"
    "followed; C!=/folder confines drive C: to its folder, refusing links that\n"
    "lead outside it.\n"
    "Environment: TQ_DOS_VERSION the DOS version the programs see (default 6.22),\n"
    "TQ_PATH the DOS PATH (default C:\\;C:\\TQMENU), TQ_SOUND=off, TQ_MOUSE=off.\n"
    "See tqm(1).\n";

int usage_error(std::string_view what) {
  std::fprintf(stderr, "tqm: %.*s\nTry 'tqm --help'.\n", static_cast<int>(what.size()),
               what.data());
  return 2;
}

void say(const std::string& line) {
  std::fprintf(stderr, "tqm: %s\n", line.c_str());
}

// The user's own text (a folder, a file's path) in a line of ours.
std::string shown(const std::string& text) {
  return tq::platform::shown_text(text);
}

// The drive map in force, with a line on standard error for each mistake
// in its setting, handed to every program of the session through TQ_DRIVES.
tq::platform::DriveSetting take_drive_setting() {
  auto setting = tq::platform::drive_setting_from_environment();
  for (const auto& problem : setting.problems) say(problem);
  ::setenv(tq::platform::kDrivesVariable,
           tq::platform::drive_map_text(setting.drives, setting.confined).c_str(), 1);
  return setting;
}

// What the user needs when there is nothing to run yet.
void explain_install(const tq::platform::DriveMap& drives) {
  const auto c = drives.find('C');
  if (c == drives.end()) {
    std::fprintf(stderr,
                 "tqm: drive C: is not mapped. Map it in TQ_DRIVES, for example\n"
                 "  TQ_DRIVES=\"C=$HOME/dos/c\" tqm\n"
                 "or in ~/.config/tqmenu/drives (see tqm --help).\n");
    return;
  }
  std::fprintf(stderr,
               "tqm: there is no TQM.BAT in the root of drive C: (%s).\n"
               "To install the menu system, type tqm --setup; to try it first, tqm --demo.\n",
               shown(c->second).c_str());
}

int run_line(int argc, char** argv, const std::string& line) {
  runtime::SessionOptions options{true, "tqm", true};
  options.own_path = false;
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

// The drive whose root holds TQM.BAT: C: as on most machines, else the
// first other drive that has one (the installation writes it into the root
// of the drive it installs on).
std::optional<char> loader_drive(const tq::platform::DriveMap& drives) {
  Disk disk(drives);
  const auto has_loader = [&](char letter) {
    return disk.exists(std::string(1, letter) + ":" + kLoader);
  };
  if (drives.contains('C') && has_loader('C')) return 'C';
  for (const auto& [letter, folder] : drives)
    if (letter != 'C' && has_loader(letter)) return letter;
  return std::nullopt;
}

int run_loader(int argc, char** argv) {
  std::optional<char> drive;
  {
    const auto setting = take_drive_setting();
    drive = loader_drive(setting.drives);
    if (!drive) {
      explain_install(setting.drives);
      return 1;
    }
  }
  runtime::SessionOptions options{true, "tqm", false};
  options.own_path = false;
  return runtime::run_dos_session(argc, argv, options,
                                  [&](runtime::DosSession& session, const auto&) {
                                    Disk& disk = session.machine.disk();
                                    // The interpreter lives through the session.
                                    disk.watch_folders();
                                    disk.select_drive(*drive - 'A');
                                    disk.change_directory("\\");
                                    const auto console = session.take_console();
                                    CommandInterpreter interpreter(session.machine, console.get());
                                    // Ctrl-C and Y stop the batch files as on DOS,
                                    // whose prompt then came; here the menu comes
                                    // again, so that only F10, behind the exit
                                    // password, leaves the session.
                                    do {
                                      interpreter.run_line("TQM");
                                    } while (interpreter.batch_stopped() &&
                                             !interpreter.exit_requested());
                                    return 0;
                                  });
}

std::optional<tq::tools::Distribution> distribution() {
  std::vector<std::string> looked;
  auto found = tq::tools::find_distribution(tq::tools::own_folder(), looked);
  if (!found) say(tq::tools::not_found_message(looked));
  return found;
}

int run_demo(int argc, char** argv, const std::string& dir) {
  const auto dist = distribution();
  if (!dist) return 1;
  const std::string folder =
      dir.empty() ? tq::tools::default_demo_folder(tq::tools::own_folder(), dist->installed) : dir;
  if (folder.empty()) {
    say("no HOME or XDG_DATA_HOME to keep the demo in; name a folder: tqm --demo DIR");
    return 1;
  }
  const int laid_out = tq::tools::lay_out_demo(folder, dist->folder);
  if (laid_out != 0) return laid_out;
  return run_loader(argc, argv);
}

// The installation as on DOS: the distribution diskette in drive A:,
// write-protected, A:\ current, and SETUP.EXE started from there; the
// user's drives are as tqm maps them.
int run_setup(int argc, char** argv) {
  const auto dist = distribution();
  if (!dist) return 1;
  auto setting = take_drive_setting();
  if (!std::filesystem::is_regular_file(std::filesystem::path(dist->folder) / kSetupProgram)) {
    say("there is no " + std::string(kSetupProgram) + " in " + shown(dist->folder));
    return 1;
  }
  if (setting.drives.contains('A'))
    say("drive A: shows the distribution (" + shown(dist->folder) + ") during the installation");
  setting.drives['A'] = dist->folder;
  std::erase(setting.confined, 'A');
  ::setenv(tq::platform::kDrivesVariable,
           tq::platform::drive_map_text(setting.drives, setting.confined).c_str(), 1);
  ::setenv(tq::platform::kWriteProtectedVariable, "A", 1);
  runtime::SessionOptions options{true, "tqm", false};
  options.own_path = false;
  return runtime::run_dos_session(argc, argv, options,
                                  [](runtime::DosSession& session, const auto&) {
                                    Disk& disk = session.machine.disk();
                                    disk.select_drive(0);
                                    disk.change_directory("\\");
                                    const auto console = session.take_console();
                                    CommandInterpreter interpreter(session.machine, console.get());
                                    const auto result = interpreter.run_line(kSetupProgram);
                                    return result.loaded ? 0 : 1;
                                  });
}

// tqm --drives: the map in force, in the drive map file's own form, so that
// it can be kept there; the mistakes of its setting on standard error.
int show_drives() {
  const auto setting = tq::platform::drive_setting_from_environment();
  for (const auto& problem : setting.problems) say(problem);
  if (setting.from_default) {
    const std::string file = tq::platform::drive_file_path(std::getenv("XDG_CONFIG_HOME"),
                                                           std::getenv("HOME"));
    // The file may be there and unreadable: the lines above say why.
    std::printf("# The default drive map: no TQ_DRIVES%s%s\n", file.empty() ? "" : ", no readable ",
                shown(file).c_str());
  } else {
    std::printf("# The drive map from %s\n", shown(setting.source).c_str());
  }
  const std::string map = tq::platform::drive_file_text(setting.drives, setting.confined);
  std::fwrite(map.data(), 1, map.size(), stdout);
  return setting.problems.empty() ? 0 : 1;
}

}  // namespace

// The DOS engine beside tqm runs the session's DOS programs, unless the
// environment names another.
void find_dos_engine() {
  if (std::getenv(tq::platform::kDosEngineVariable)) return;
  const std::string engine = tq::tools::own_folder() + "/tqdos";
  if (std::filesystem::is_regular_file(engine))
    ::setenv(tq::platform::kDosEngineVariable, engine.c_str(), 1);
}

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  find_dos_engine();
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
    take_drive_setting();
    return run_line(1, argv, std::string(args[1]));
  }
  if (option == "--demo") {
    if (args.size() > 2) return usage_error("--demo takes at most one folder");
    return run_demo(1, argv, args.size() == 2 ? std::string(args[1]) : "");
  }
  if (option == "--setup") {
    if (args.size() != 1) return usage_error("--setup takes nothing more");
    return run_setup(1, argv);
  }
  if (option == "--drives") {
    if (args.size() != 1) return usage_error("--drives takes nothing more");
    return show_drives();
  }
  return usage_error("unknown option " + std::string(option));
}
