// The runtime every program's main calls: it builds the machine a DOS
// program expects around the program's entry, runs it and puts the terminal
// back on every way out.
//
//   int main(int argc, char** argv) {
//     return tq::platform::runtime::run_dos_program(argc, argv, tq::read::run_read_program);
//   }
//
// The machine it builds: the shared page named by TQ_SHARED (or a fresh one);
// the drives of TQ_DRIVES (or the default map) with the current drive and
// directories the parent handed down (TQ_DRIVE, TQ_CWD; without them, the
// DOS path of the host folder the user stands in); the terminal host
// when standard output is a terminal, else the headless host; the host
// loader, whose batch files and COMMAND.COM run in the command interpreter.
// While the interpreter runs one of them, the terminal is its console (see
// DosSession::take_console), and the program's screen is repainted after.
// The program's argument list starts with its own DOS path (see
// own_dos_path); its exit code (also one thrown as ProgramExit) is returned.
// Standard input at its end while a program waits for a key ends it, and
// the whole session, with a line on standard error and exit code 1.
// An ending signal ends a child program first, with a terminal or without
// one (see terminal/signals.h).
// As the program ends, the current drive and directories it leaves go back
// to the parent through the shared page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/command/command_interpreter.h"
#include "platform/machine.h"

namespace tq::platform::runtime {

using DosProgram = std::function<int(Machine&, const std::vector<std::string>& args)>;

// A full-screen program cannot run without a terminal: started with a
// standard output that is none, it says so on standard error and ends the
// session with exit code 1 (its parent of ours ends with it). Only a
// program that can work without the screen runs headless.
enum class ScreenNeed { full_screen, optional };

// A program that holds decoded passwords in its memory (the menu, setup)
// leaves no core file when a signal ends it, where anyone who reads the
// folder would find them in clear. The programs it starts dump as usual.
enum class Secrets { none, held };

int run_dos_program(int argc, char** argv, const DosProgram& program,
                    ScreenNeed need = ScreenNeed::full_screen, Secrets secrets = Secrets::none);

// --- for tqm, which starts a session rather than joining one ---

struct SessionOptions {
  // A new shared page, C:\ current on every drive: the machine as it boots,
  // whatever the environment holds.
  bool fresh_machine = false;
  // The name in messages on the host's standard error ("tqm").
  std::string program_name = "program";
  // On a terminal, the session is the interpreter's console in the user's
  // own screen and scrollback (terminal::ScreenUse::user_console) rather
  // than the video memory on the alternate screen: for one command line
  // typed at the host's prompt, whose full-screen programs take the
  // alternate screen each while they run.
  bool console_on_user_screen = false;
  // On a terminal not held for a session (a host shell's, tqm --run's), the
  // program's console stays in the user's own screen until the program
  // draws (DosSession::take_screen), as the DOS engine's lines do
  // (terminal::ScreenUse::console_until_drawn).
  bool screen_when_drawn = false;
  // Without a terminal the program does not run (see ScreenNeed).
  bool needs_terminal = false;
  // Argument zero is the program's own DOS path (the menu and setup find
  // their folder by it); a program that reads no arguments is spared the
  // look-up, which lists every folder of a host path that DOS would spell
  // otherwise (/usr/bin among them), and gets "".
  bool own_path = true;
};

// What a session's program gets besides the machine.
struct DosSession {
  Machine& machine;
  bool headless = false;
  // The console of a command interpreter that takes charge now, to hand to
  // it as its mirror. On a terminal it makes the terminal the interpreter's
  // plain console for as long as it lives (TerminalHost::begin_console), so
  // that what host programs print stays and the interpreter's output follows
  // it; without a terminal it copies the output to standard output. Never
  // null; it must not outlive the session.
  std::function<std::unique_ptr<command::ConsoleMirror>()> take_console;
  // The program draws on the screen from now on: with screen_when_drawn,
  // the terminal shows its video memory on the alternate screen, after the
  // console it took has ended. Never null.
  std::function<void()> take_screen;
};

using SessionProgram = std::function<int(DosSession&, const std::vector<std::string>& args)>;

int run_dos_session(int argc, char** argv, const SessionOptions& options,
                    const SessionProgram& program);

}  // namespace tq::platform::runtime
