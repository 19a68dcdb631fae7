// tqdos: the DOS engine as a program of the session. The host loader
// starts it for a DOS .COM or .EXE as `tqdos DOS-PATH ARGS...`; it joins
// the session's machine (screen, drives, clock) like every program of
// ours and ends with the DOS program's exit code.
//
// While the DOS program only writes lines, they go where the interpreter's
// output goes (the terminal as a console, standard output without one);
// once it draws on the screen itself, the terminal shows its video memory.
// Its standard input and output are the console unless TQ_STDIN and
// TQ_STDOUT name the files the command interpreter redirected them to.

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/disk.h"
#include "platform/dos/engine.h"
#include "platform/exec/host_exec.h"
#include "platform/runtime/dos_program.h"

namespace {

namespace runtime = tq::platform::runtime;
namespace dos = tq::platform::dos;

// Nothing bigger runs in 640 KB.
constexpr size_t kLargestImage = 1 << 20;
constexpr int kCannotLoad = 1;

int run_engine(runtime::DosSession& session, const std::vector<std::string>& args) {
  auto& machine = session.machine;
  if (args.size() < 2) {
    machine.write_stderr("Usage: tqdos DOS-PROGRAM [ARGUMENTS]\n");
    return kCannotLoad;
  }
  tq::platform::Disk& disk = machine.disk();
  const auto path = disk.full_dos_path(args[1]);
  const auto image = path ? disk.read_file(*path, tq::platform::FileMode::binary, kLargestImage)
                          : tq::platform::DosResult<std::string>{{}, tq::platform::DosError::file_not_found};
  if (!image) {
    machine.write_stderr("Bad command or file name\n");
    return kCannotLoad;
  }
  std::unique_ptr<tq::platform::command::ConsoleMirror> console = session.take_console();
  const bool headless = session.headless;
  dos::DosOutput output{
      [&](std::string_view text) {
        if (console) console->write(text);
      },
      [&] {
        if (headless) return;
        console.reset();
        session.take_screen();
      },
  };
  dos::DosEngine engine(machine, output);
  const std::vector<std::string> program_args(args.begin() + 2, args.end());
  if (const auto problem = engine.load(*path, image.value, program_args)) {
    machine.write_stderr(*problem + "\n");
    return kCannotLoad;
  }
  // The command interpreter's redirections, for handles 0 and 1.
  for (const auto& [handle, variable] :
       {std::pair{0, tq::platform::kStandardInputVariable},
        std::pair{1, tq::platform::kStandardOutputVariable}}) {
    const char* file = std::getenv(variable);
    if (!file || !*file) continue;
    if (const auto problem = engine.redirect(handle, file)) {
      machine.write_stderr(*problem + "\n");
      return kCannotLoad;
    }
  }
  return engine.run();
}

}  // namespace

int main(int argc, char** argv) {
  runtime::SessionOptions options;
  // Its messages are the DOS program's (HELLO.COM: ...): the user started
  // that, by way of tqm, and knows nothing of the engine.
  options.program_name = "tqdos";
  if (argc > 1) {
    const std::string_view program(argv[1]);
    const size_t folder_end = program.find_last_of("\\:");
    const std::string_view name =
        folder_end == std::string_view::npos ? program : program.substr(folder_end + 1);
    if (!name.empty()) options.program_name = std::string(name);
  }
  options.screen_when_drawn = true;
  return runtime::run_dos_session(argc, argv, options, run_engine);
}
