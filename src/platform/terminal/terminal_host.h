// The machine on a real terminal: the product's host.
//
// Renders the video memory with the fewest bytes (only the cells that
// changed), turns the terminal's key and mouse reports into BIOS keystrokes
// and mouse driver input, and gives the terminal back in its normal modes on
// every way out: stop(), the destructor, exit(), a crash, and the signals
// that end or stop a process.
//
// One TerminalHost per process: it owns the process's handlers for SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTSTP,
// SIGCONT and SIGWINCH while it is started. An ending signal ends the whole
// session: see set_child and set_session_slot.
//
// A terminal of 80 x 24 shows the screen's rows 1 to 24 (the 25th holds only
// frames and textures); a smaller one gets a plain message until it grows,
// and what is typed or clicked meanwhile is dropped.
// In a locale that is not UTF-8 nothing above 7Fh is written (see glyphs.h);
// on a terminal without colours the attributes become reverse, bold and
// underline (see colours.h).
//
// Settings from the environment: TQ_SOUND=off (tones stay silent),
// TQ_MOUSE=off (no mouse), ESCDELAY (milliseconds a lone Escape waits for the
// rest of a key sequence, 25 by default).
//
// The screen is held for a whole session: only the first host, the one that
// entered the alternate screen, leaves it, at its stop(). While suspended it
// sets TQ_SCREEN_HELD=1 for the programs it starts; a host of ours in a child
// (and in a child's child) then stays on the alternate screen its parent
// holds, so that nothing of the user's shell flashes between two programs,
// and as it stops it leaves its last frame on the screen, with the cursor
// where the program left the BIOS cursor, as a DOS program leaves its screen
// to the next.
//
// Between two programs the command interpreter may take the terminal as its
// console (begin_console): a plain scrolling console rather than a picture
// of the video memory, as the DOS prompt layer is.
//
// A host on the user's own screen (ScreenUse::user_console, tqm --run) is
// only ever that console, in the user's normal screen and scrollback: it
// never enters the alternate screen, never draws the video memory and holds
// no screen for the programs it starts (it takes TQ_SCREEN_HELD out of the
// environment), so that one of our full-screen programs takes the alternate
// screen for as long as it runs and gives the user's screen back as it ends.
//
// A host that takes the screen when drawn (ScreenUse::console_until_drawn, a
// DOS program) is the same console on the user's own screen as long as its
// program only writes lines there, unless a parent of ours holds the screen;
// at take_screen() it becomes a host on the alternate screen for the rest of
// its life.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/host.h"
#include "platform/shared_state.h"

namespace tq::platform {
class Mouse;
}

namespace tq::platform::terminal {

// Where the host shows the machine.
enum class ScreenUse {
  // The video memory on the alternate screen (held for a whole session).
  alternate,
  // The interpreter's console on the user's own screen, for the host's
  // whole life: begin_console() has been called once already.
  user_console,
  // user_console until take_screen(), then alternate; alternate from the
  // start on a screen a parent of ours holds (TQ_SCREEN_HELD=1).
  console_until_drawn,
};

// The terminal cannot show the screen (its TERM cannot place the cursor);
// what() is the line to tell the user, naming TERM.
struct TerminalRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalHost final : public Host {
 public:
  // The video memory must outlive the host; it may be shared with other
  // processes (a parent and its child programs draw on the same screen).
  // `picture`, when given, is the picture of the terminal that our programs
  // share (in the shared page): a host on a held screen goes on from what
  // its parent drew there, and its parent from what it left, drawing only
  // the cells that differ. After a foreign program, a stop or a resize
  // everything is drawn afresh. It must outlive the host.
  explicit TerminalHost(VideoMemory& video, ScreenUse use = ScreenUse::alternate,
                        ScreenPicture* picture = nullptr);
  // Stops the host (see stop()).
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Takes over the controlling terminal: signal handlers first, then raw
  // input (nothing on the keyboard stops the program) and the alternate
  // screen. The first wait paints the whole video memory, then turns mouse
  // reporting on. Idempotent; on a suspended host it is resume(). Throws
  // std::runtime_error when the process has no terminal, TerminalRefused
  // when it has one that cannot show the screen.
  void start();
  // Gives the terminal back in the modes it had before start(), then writes
  // the text kept from stderr_text() to the real standard error. A host on
  // a held screen first draws the last frame, without the pointer (its mouse
  // may be gone by now), and puts the cursor at the BIOS cursor; any other
  // draws nothing more. The lines written on the terminal since the last
  // screen of ours (the console's text, and the kept text of programs on
  // the held screen whose standard error is this terminal, which the last
  // frame shows already) are written again by the host that leaves the
  // alternate screen, after it has left it, so that they stay readable. Idempotent; also run by
  // exit() for a host still started.
  void stop();

  // Before a child program runs on the same terminal: the terminal goes back
  // to its normal modes, so a shell or an editor finds it sane. Input is not
  // read and nothing is drawn until resume(). While suspended, SIGINT and
  // SIGQUIT (meant for the child) leave this process alone. Does nothing
  // unless started.
  void suspend();
  // After the child: takes the terminal over again (back on the alternate
  // screen, should the child have left it), forgets what it shows, repaints
  // everything from the video memory (what the child left there) and turns
  // mouse reporting back on; on the console, only takes it over again, so
  // that what the child wrote stays. Does nothing unless suspended.
  void resume();
  // While suspended, the child program has stopped (the user stopped the
  // job) and this process stops next: the host that holds the alternate
  // screen leaves it, so that the user's shell shows on its own screen;
  // a host on a screen held for it leaves that to the holder, which stops
  // after it. Nothing when another process group has the terminal.
  void child_stopped();
  // Continued after that: the alternate screen is taken again, in the
  // foreground only, before the child goes on and draws (a child that
  // takes the screen itself first finds it taken, and loses nothing).
  void child_continued();
  // While suspended: the process id of the child program that has the
  // terminal (0: none any more). An ending signal to this process then ends
  // that child first and gives the terminal back after it (signals.h).
  void set_child(int pid);
  // Where an ending signal (or a crash) of this process tells the parent
  // program of ours that the whole session ends: the signal the parent is
  // to end by. The slot lives in memory shared with the parent and must last
  // as long as the process.
  static void set_session_slot(volatile int32_t* slot);

  // Forgets what the terminal shows and draws the whole screen now.
  void repaint();

  // --- the console of the command interpreter ---
  // While the interpreter is in charge (the prompt layer between programs,
  // a batch file a program runs), the terminal is its console: the host
  // draws nothing from the video memory, so what a program wrote on the
  // terminal stays, and console_write() text follows it at the terminal's
  // cursor. Keys are read raw as ever (no echo; Ctrl-C is a key); the mouse
  // is not reported; lines wrap at the terminal's edge; text has the
  // terminal's own colours.
  //
  // begin_console() puts the terminal's cursor at the BIOS cursor, so the
  // console goes on from the screen a program left (its last frame is on the
  // terminal already: every wait and suspend() draw it). Children run meanwhile (suspend, resume)
  // come back to the console as they left it. end_console() gives the terminal back to the video
  // memory: the next wait repaints it all. Pairs nest; the outermost counts. On a host that is not
  // active they only count.
  void begin_console();
  void end_console();
  // DOS text at the terminal's cursor: code page 437 bytes, "\n" a new line,
  // "\r" the line's start, "\b" a step back; "\a" is left to the speaker.
  // Control bytes show as their glyphs, so no text reaches the terminal as a
  // command. Nothing unless on the console.
  void console_write(std::string_view text);
  // CLS on the console: the terminal blank, its cursor at the top-left.
  void console_clear();
  // The program draws from now on: a console_until_drawn host still on the
  // user's own screen ends its console there, takes the alternate screen and
  // shows the video memory from the next wait on, as a host on the alternate
  // screen that entered it. Call it once the program's own console has ended.
  // Nothing on any other host, or unless started.
  void take_screen();

  // The mouse whose pointer is drawn, while the program shows it, as a cell
  // with its colours inverted. nullptr draws no pointer. The mouse must
  // outlive the host or be replaced before it goes.
  void set_pointer_source(const Mouse* mouse);

  // --- Host ---
  void attach(InputSink& sink) override;
  void poll_input() override;
  void wait(int64_t deadline_ms, WaitFor why) override;
  int64_t monotonic_ms() override;
  WallTime wall_time() override;
  void sound_on(int hz) override;
  void sound_off() override;
  bool mouse_available() override;
  // Monochrome on a terminal without colours, once started.
  Display display() const override;
  void stderr_text(std::string_view text) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tq::platform::terminal
