// Bytes from the terminal to BIOS keystrokes and mouse reports.
//
// A byte source of any kind feeds it (the terminal, a test), in chunks of any
// size: a sequence split across chunks decodes the same. Printable keys get
// their scan codes; UTF-8 becomes the CP437 character where there is one;
// escape sequences of every common dialect become extended keys; anything
// unknown or broken is dropped.
//
// A lone ESC cannot be told from the start of a sequence until the rest fails
// to come: while pending() the caller waits at most the escape delay for more
// bytes, then calls expire().
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keys.h"
#include "platform/terminal/mouse_reports.h"

namespace tq::platform::terminal {

using InputEvent = std::variant<Keystroke, MouseReport>;

// A key sequence the terminal's own description names, e.g. its F1.
struct KnownSequence {
  std::string bytes;
  Keystroke stroke;
};

class KeyDecoder {
 public:
  // `known` sequences are tried before the built-in forms.
  explicit KeyDecoder(std::vector<KnownSequence> known = {});

  // Decodes `bytes`; appends every complete event to `out`.
  void feed(std::string_view bytes, std::vector<InputEvent>& out);
  // Bytes of an incomplete sequence or character are waiting for the rest.
  bool pending() const { return state_ != State::ground; }
  // The rest did not come: a lone ESC is the Escape key, anything else
  // incomplete is dropped.
  void expire(std::vector<InputEvent>& out);

 private:
  enum class State { ground, escape, csi, ss3, linux_key, x10, skip, utf8 };

  void feed_byte(uint8_t b, std::vector<InputEvent>& out);
  void ground(uint8_t b, std::vector<InputEvent>& out);
  void escape(uint8_t b, std::vector<InputEvent>& out);
  void csi(uint8_t b, std::vector<InputEvent>& out);
  void ss3(uint8_t b, std::vector<InputEvent>& out);
  void utf8(uint8_t b, std::vector<InputEvent>& out);
  // Drops the sequence so far and handles `b` afresh.
  void abandon(uint8_t b, std::vector<InputEvent>& out);
  // One byte of a CSI or SS3 sequence: a parameter byte is kept (a sequence
  // grown too long is skipped to its end), a final byte completes it, any
  // other byte abandons it. True when the sequence is complete.
  bool collect(uint8_t b, bool is_parameter, std::vector<InputEvent>& out);
  // Pre: seq_ holds a whole sequence, ESC to final byte.
  void finish_csi(std::vector<InputEvent>& out);
  void finish_ss3(std::vector<InputEvent>& out);
  bool emit_known(std::vector<InputEvent>& out) const;

  std::vector<KnownSequence> known_;
  State state_ = State::ground;
  std::string seq_;  // the sequence so far, ESC included
  char32_t code_point_ = 0;
  int continuation_left_ = 0;
  uint8_t next_low_ = 0x80, next_high_ = 0xBF;  // range of the next UTF-8 byte
};

}  // namespace tq::platform::terminal
