// A machine on the terminal host for the end-to-end tests: shows a known
// screen, then echoes every key it reads and the mouse's motion counters and
// buttons. Ctrl-Q ends it, Ctrl-R runs a child program of ours on the same
// terminal and shared video memory, Ctrl-G sounds a tone, Ctrl-P makes the
// terminal a console as the command interpreter does between programs: a
// line, a host program's line, a key, a child of ours, a line, a key.
// Ctrl-T throws an exception that nobody catches.
//
// Options: --pointer (show the mouse pointer), --cursor=none|normal|solid,
// --stderr=TEXT (write TEXT to standard error first).
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/exec/host_exec.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_host.h"
#include "probe_screen.h"

namespace {

using tq::platform::CursorShape;
using tq::platform::Machine;
using tq::platform::SharedState;
using tq::platform::terminal::TerminalHost;
namespace t = tq::testing;

constexpr int kCtrlG = 7, kCtrlP = 16, kCtrlQ = 17, kCtrlR = 18, kCtrlT = 20;

// The child: its own host over the same video memory; it reads one key.
[[noreturn]] void child_program(SharedState& state) {
  TerminalHost host(state.video, tq::platform::terminal::ScreenUse::alternate, &state.picture);
  Machine machine(host, state);
  host.start();
  t::write_line(machine.video, t::kChildRow, "CHILD RUNNING " + std::to_string(getpid()));
  const int code = machine.keyboard.read_key();
  t::write_line(machine.video, t::kChildRow, "CHILD LEFT " + std::to_string(code));
  host.stop();
  _exit(0);
}

void run_child(TerminalHost& host, Machine& machine, SharedState& state) {
  host.suspend();
  const pid_t pid = fork();
  if (pid == 0) child_program(state);
  host.set_child(pid);
  if (pid > 0) tq::platform::wait_for_child(pid);
  host.set_child(0);
  host.resume();
  t::write_line(machine.video, t::kAfterChildRow, "CHILD ENDED");
}

// A host program with its argument vector, on the terminal as it is.
void run_host_program(TerminalHost& host, const char* text) {
  host.suspend();
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("printf", "printf", "%s\\n", text, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  host.resume();
}

void run_console(TerminalHost& host, Machine& machine, SharedState& state) {
  host.begin_console();
  // Control bytes are glyphs: an escape here must not clear the screen.
  host.console_write("CONSOLE ON \x1b[2J\x01\n");
  run_host_program(host, "HOST LINE");
  host.console_write("PRESS A KEY");
  machine.keyboard.read_key();
  run_child(host, machine, state);
  host.console_write("\nCONSOLE AGAIN");
  machine.keyboard.read_key();
  host.end_console();
}

}  // namespace

int main(int argc, char** argv) {
  bool pointer = false;
  CursorShape cursor = CursorShape::none;
  std::string stderr_text;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--pointer") pointer = true;
    if (arg == "--cursor=normal") cursor = CursorShape::normal;
    if (arg == "--cursor=solid") cursor = CursorShape::solid;
    if (arg.rfind("--stderr=", 0) == 0) stderr_text = std::string(arg.substr(9)) + "\n";
  }
  // Shared with the child program, as the machine's video memory is.
  void* page =
      mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return 1;
  SharedState& state = *new (page) SharedState;
  TerminalHost host(state.video, tq::platform::terminal::ScreenUse::alternate, &state.picture);
  Machine machine(host, state);
  host.set_pointer_source(&machine.mouse);
  host.start();
  machine.console.text_mode_c80();
  if (!stderr_text.empty()) machine.write_stderr(stderr_text);
  t::draw_probe_screen(machine.video);
  machine.console.set_cursor_type(cursor);
  machine.video.set_cursor(3, 15);
  machine.mouse.reset();
  if (pointer) machine.mouse.show();
  int count = 0;
  long total_x = 0, total_y = 0;
  while (true) {
    while (machine.keyboard.key_waiting()) {
      const int code = machine.keyboard.read_key();
      t::write_line(machine.video, t::kKeyRow, t::key_line(++count, code));
      if (code == kCtrlQ) return 0;
      if (code == kCtrlR) run_child(host, machine, state);
      if (code == kCtrlP) run_console(host, machine, state);
      if (code == kCtrlG) machine.speaker.tone(440, 20);
      if (code == kCtrlT) throw std::runtime_error("nobody catches this");
    }
    const auto motion = machine.mouse.motion();
    total_x += motion.dx;
    total_y += motion.dy;
    t::write_line(machine.video, t::kMouseRow,
                  t::mouse_line(total_x, total_y, machine.mouse.buttons()));
    machine.idle_wait();
  }
}
