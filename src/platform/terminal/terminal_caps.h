// What the terminal's description (terminfo, named by TERM) tells the host.
//
// Missing entries fall back to the sequences of xterm, which nearly every
// terminal emulator understands.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"

namespace tq::platform::terminal {

struct TerminalCaps {
  std::string enter_screen = "\x1b[?1049h";  // the alternate screen
  std::string leave_screen = "\x1b[?1049l";
  // Back onto the alternate screen after a child program that may have left
  // it (an editor's own exit does): nothing happens when the terminal is on
  // it still, and nothing it shows is cleared. Mode 47 where the terminal has
  // xterm's alternate screen, else enter_screen.
  std::string reenter_screen = "\x1b[?47h";
  std::string show_cursor = "\x1b[?25h";
  std::string reset_cursor_shape;  // empty: the terminal has no cursor shapes
  RendererOptions renderer;
  std::vector<KnownSequence> keys;  // the terminal's own key sequences
  // Why the screen cannot be shown on this terminal (it cannot place the
  // cursor), naming TERM; empty when it can.
  std::string refusal;
};

// Reads the description of the terminal on `fd`; `utf8` says whether the
// locale writes UTF-8 (else the glyphs are ASCII and line drawing). A TERM
// that terminfo does not know, or one without cursor addressing (dumb), is
// refused; a known one lacking an entry gets the default for it.
TerminalCaps read_terminal_caps(int fd, bool utf8);

}  // namespace tq::platform::terminal
