// Where the interpreter's own output shows besides the machine's screen.
//
// The interpreter always writes its output (ECHO, PAUSE, echoed batch lines,
// its messages) into the video memory as DOS does, so that the next program
// finds the screen it would find on DOS. A mirror takes the same output to
// where the user sees it while the interpreter is in charge: the real
// terminal as a plain scrolling console in a session on a terminal, standard
// output in a session without one (see runtime/dos_program.h), a string in a
// test.
#pragma once

#include <string_view>

namespace tq::platform::command {

class ConsoleMirror {
 public:
  virtual ~ConsoleMirror() = default;
  // Text as the interpreter writes it: code page 437 bytes; "\n" ends a
  // line, "\r" returns to its start, "\b" steps back, "\a" is the bell that
  // the machine's speaker has sounded already.
  virtual void write(std::string_view text) = 0;
  // CLS: the screen is blank and the cursor at its top-left.
  virtual void clear() {}
};

}  // namespace tq::platform::command
