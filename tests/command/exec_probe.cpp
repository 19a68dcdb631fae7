// A tiny program of ours for the loader's tests: it runs through the program
// runtime like every program, reports how it was started into the file named
// by PROBE_REPORT, and does what its arguments say:
//   exit=N        end with exit code N
//   cd=PATH       change the DOS directory (the parent should take it over)
//   screen=TEXT   write TEXT at the start of row 2 of the shared screen
//   interrupt     send SIGINT to the parent (which must ignore it meanwhile)
// With PROBE_WRITE set it also tries to write that DOS path and reports the
// DOS error (0 when the write went through).
// With PROBE_MENU (a host file that counts the probe's runs) it plays the
// menu: for PROBE_ROUNDS runs it hands over through tqsys.bat a line that
// echoes PROBE_CHOICE and the run's number, then the way back to TQM.BAT;
// the run after those writes the exit's empty tqsys.bat.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "platform/disk/disk.h"
#include "platform/exec/host_exec.h"
#include "platform/machine.h"
#include "platform/runtime/dos_program.h"

namespace {

using tq::platform::Machine;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "(unset)";
}

void play_menu(Machine& machine, const char* count_file) {
  int runs = 0;
  std::ifstream(count_file) >> runs;
  std::ofstream(count_file, std::ios::trunc) << ++runs;
  const int rounds = std::stoi(env("PROBE_ROUNDS"));
  const std::string batch = runs > rounds ? "\n"
                                          : "ECHO " + env("PROBE_CHOICE") + " " +
                                                std::to_string(runs) + "\nC:\ncd\\\ntqm\n";
  machine.disk().write_file("tqsys.bat", batch, tq::platform::FileMode::text);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string argv0 = argv[0];
  // SIGINT as the loader handed it over, before the runtime takes it.
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  return tq::platform::runtime::run_dos_program(
      argc, argv,
      [&](Machine& machine, const std::vector<std::string>& args) {
        std::ofstream report(env("PROBE_REPORT"), std::ios::trunc);
        char cwd[PATH_MAX] = "";
        if (!::getcwd(cwd, sizeof cwd)) cwd[0] = 0;
        report << "argv0=" << argv0 << "\n"
               << "arg0=" << args.at(0) << "\n"
               << "host_cwd=" << cwd << "\n"
               << "dos_cwd=" << machine.disk().current_path() << "\n"
               << "program=" << env("TQ_PROGRAM") << "\n"
               << "version=" << env("TQ_DOS_VERSION") << "\n"
               << "screen_1_1=" << static_cast<char>(machine.video.char_at(1, 1)) << "\n"
               << "sigint=" << (now.sa_handler == SIG_DFL ? "default" : "other") << "\n"
               << "drives="
               << tq::platform::drive_map_text(machine.disk().drives(), machine.disk().confined())
               << "\n";
        if (const char* path = std::getenv("PROBE_WRITE"))
          report << "write_error="
                 << static_cast<int>(
                        machine.disk().write_file(path, "probe", tq::platform::FileMode::binary))
                 << "\n";
        if (const char* count_file = std::getenv("PROBE_MENU")) play_menu(machine, count_file);
        for (size_t i = 1; i < args.size(); ++i) report << "arg" << i << "=" << args[i] << "\n";
        int code = 0;
        for (size_t i = 1; i < args.size(); ++i) {
          const std::string& a = args[i];
          if (a.starts_with("exit=")) code = std::stoi(a.substr(5));
          if (a.starts_with("cd=")) machine.disk().change_directory(a.substr(3));
          if (a.starts_with("screen="))
            for (size_t x = 0; x + 7 < a.size(); ++x)
              machine.video.set_char(static_cast<int>(x) + 1, 2, static_cast<uint8_t>(a[x + 7]));
          if (a == "interrupt") ::kill(::getppid(), SIGINT);
        }
        return code;
      },
      tq::platform::runtime::ScreenNeed::optional);
}
