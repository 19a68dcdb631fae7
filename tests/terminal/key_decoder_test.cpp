/*
 * Feeds raw terminal input to a KeyDecoder and compares the keys and mouse reports that come out.
 * The table tests go through run, which decodes the same bytes whole, singly and in pairs, since a
 * read may split a sequence anywhere. decode passes the pieces to feed and then calls expire,
 * which settles whatever is still waiting. The last two tests call feed, pending and expire
 * themselves to look at the state between reads.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

namespace tq::platform {
// GoogleTest finds PrintTo through the namespace of the argument's type, so it stands outside the
// unnamed namespace. std::dec restores the stream, because std::hex would stick for whatever is
// printed next.
void PrintTo(const Keystroke& k, std::ostream* os) {
  *os << "key{" << int(k.ascii) << ", 0x" << std::hex << int(k.scan) << std::dec << "}";
}
namespace terminal {
void PrintTo(const MouseReport& r, std::ostream* os) {
  *os << "mouse{action " << int(r.action) << ", button " << int(r.button) << ", " << r.column << ","
      << r.row << "}";
}

namespace {

using Action = MouseReport::Action;
using Events = std::vector<InputEvent>;

// A byte source that hands the decoder `bytes` in chunks of `chunk` bytes,
// then lets the escape delay pass.
Events decode(KeyDecoder& decoder, std::string_view bytes, size_t chunk) {
  Events out;
  // substr shortens the last piece, so chunk may exceed what is left, but it must not be 0 or the
  // loop would not advance.
  for (size_t i = 0; i < bytes.size(); i += chunk) decoder.feed(bytes.substr(i, chunk), out);
  // The delay passes only after the last piece, so an Escape and an x fed separately still make
  // Alt-X.
  decoder.expire(out);
  return out;
}

Events decode(std::string_view bytes, size_t chunk) {
  KeyDecoder decoder;
  return decode(decoder, bytes, chunk);
}

InputEvent key(uint8_t ascii, uint8_t scan) {
  return Keystroke{ascii, scan};
}
// Builds the expected key from a key:: constant; kF5, for example, becomes {0, 0x3F}.
InputEvent ext(int code) {
  return keystroke_of_code(code);
}
InputEvent mouse(Action a, uint8_t button, int column, int row) {
  return MouseReport{a, button, column, row};
}

struct Case {
  const char* what;
  // Literals in the tables are split where a hex digit follows an escape: \x takes every hex digit
  // after it, so \x1b directly followed by 1 would be read as one number.
  std::string bytes;
  Events events;
};

void run(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // One more than the length gives a single feed, while 2 delivers Escape and the bracket
    // together and cuts later.
    for (size_t chunk : {c.bytes.size() + 1, size_t{1}, size_t{2}}) {
      EXPECT_EQ(decode(c.bytes, chunk), c.events) << c.what << " (chunks of " << chunk << ")";
    }
  }
}

TEST(KeyDecoder, CharacterKeys) {
  // A key on the keyboard carries its character and scan code; a character known only from UTF-8
  // has scan code 0, as C3 A9, which is CP437 byte 0x82. Bad UTF-8 gives no key but must not
  // swallow the valid byte after it. The two control-code glyphs are CP437 bytes 13 and 27: let
  // through, they would act as Enter and Escape.
  run({
      {"a letter has its scan code", "a", {key('a', 0x1E)}},
      {"capital", "Q", {key('Q', 0x10)}},
      {"digit and space", "7 ", {key('7', 0x08), key(' ', 0x39)}},
      {"Enter", "\r", {key(13, 0x1C)}},
      {"Backspace as DEL", "\x7f", {key(8, 0x0E)}},
      {"Backspace as BS", "\b", {key(8, 0x0E)}},
      {"Tab", "\t", {key(9, 0x0F)}},
      {"Ctrl-C is a key, not a signal", "\x03", {key(3, 0x2E)}},
      {"Ctrl-Z too", "\x1a", {key(26, 0x2C)}},
      {"UTF-8 of a CP437 letter", "\xc3\xa9", {key(0x82, 0)}},
      {"UTF-8 of a CP437 block", "\xe2\x96\x88", {key(0xDB, 0)}},
      {"UTF-8 without a CP437 glyph", "\xe2\x82\xac", {}},
      {"UTF-8 of a control code's glyph is no key", "\xe2\x99\xaa\xe2\x86\x90", {}},
      {"a byte that is no UTF-8",
       "\xff"
       "a",
       {key('a', 0x1E)}},
      {"a lead byte without its rest",
       "\xc3"
       "b",
       {key('b', 0x30)}},
      {"an overlong form", "\xc0\xaf\xe0\x80\xaf", {}},
      {"a surrogate", "\xed\xa0\x80", {}},
  });
}

TEST(KeyDecoder, FunctionKeysInEveryDialect) {
  // The number after the semicolon is 1 plus the modifiers, Shift 1, Alt 2 and Ctrl 4, so 2 is
  // Shift, 3 is Alt and 5 is Ctrl. rxvt marks Ctrl by ending with ^ instead of a tilde.
  run({
      {"F1 xterm", "\x1bOP", {ext(key::kF1)}},
      {"F1 rxvt", "\x1b[11~", {ext(key::kF1)}},
      {"F1 Linux console", "\x1b[[A", {ext(key::kF1)}},
      {"F4 xterm", "\x1bOS", {ext(key::kF4)}},
      {"F5 Linux console", "\x1b[[E", {ext(key::kF5)}},
      {"F5", "\x1b[15~", {ext(key::kF5)}},
      {"F6", "\x1b[17~", {ext(key::kF6)}},
      {"F10", "\x1b[21~", {ext(key::kF10)}},
      {"F12", "\x1b[24~", {key(0, 0x86)}},
      {"Ctrl-F5", "\x1b[15;5~", {ext(key::kCtrlF5)}},
      {"Ctrl-F5 rxvt", "\x1b[15^", {ext(key::kCtrlF5)}},
      {"Shift-F1", "\x1b[1;2P", {key(0, 0x54)}},
      {"Alt-F10", "\x1b[21;3~", {key(0, 0x71)}},
  });
}

TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
  // A number names the key only before a tilde, as in 1~ for Home. In 1;5D the 1 is a filler: D
  // names the key and 5 is Ctrl.
  run({
      {"Up", "\x1b[A", {ext(key::kUp)}},
      {"Up in application mode", "\x1bOA", {ext(key::kUp)}},
      {"Down", "\x1b[B", {ext(key::kDown)}},
      {"Right", "\x1b[C", {ext(key::kRight)}},
      {"Left", "\x1b[D", {ext(key::kLeft)}},
      {"Ctrl-Left", "\x1b[1;5D", {key(0, 0x73)}},
      {"Home 1~", "\x1b[1~", {ext(key::kHome)}},
      {"Home 7~", "\x1b[7~", {ext(key::kHome)}},
      {"Home [H", "\x1b[H", {ext(key::kHome)}},
      {"Home OH", "\x1bOH", {ext(key::kHome)}},
      {"End 4~", "\x1b[4~", {ext(key::kEnd)}},
      {"End 8~", "\x1b[8~", {ext(key::kEnd)}},
      {"End [F", "\x1b[F", {ext(key::kEnd)}},
      {"End OF", "\x1bOF", {ext(key::kEnd)}},
      {"PgUp", "\x1b[5~", {ext(key::kPgUp)}},
      {"PgDn", "\x1b[6~", {ext(key::kPgDn)}},
      {"Insert", "\x1b[2~", {ext(key::kInsert)}},
      {"Delete", "\x1b[3~", {ext(key::kDelete)}},
      {"Shift-Tab", "\x1b[Z", {key(0, 0x0F)}},
      {"keypad Enter in application mode", "\x1bOM", {key(13, 0x1C)}},
  });
}

TEST(KeyDecoder, EscapeAndWhatFollowsIt) {
  // Escape may be a key, an Alt prefix or the start of a sequence, and what follows decides. Where
  // the next character has no Alt key, both keys are reported. A sequence that is cut off, unknown
  // or too long gives nothing, so its digits never turn up as typed text.
  run({
      {"a lone Escape, once the delay has passed", "\x1b", {key(27, 0x01)}},
      {"Escape twice", "\x1b\x1b", {key(27, 0x01), key(27, 0x01)}},
      {"Escape then Enter", "\x1b\r", {key(27, 0x01), key(13, 0x1C)}},
      {"Alt with a letter", "\x1bx", {key(0, 0x2D)}},
      {"Alt with a digit",
       "\x1b"
       "1",
       {key(0, 0x78)}},
      {"Escape then a character without an Alt key", "\x1b.", {key(27, 0x01), key('.', 0x34)}},
      {"Escape then UTF-8", "\x1b\xc3\xa9", {key(27, 0x01), key(0x82, 0)}},
      {"an unfinished sequence is dropped", "\x1b[1;5", {}},
      {"a new sequence inside one restarts", "\x1b[1\x1b[A", {ext(key::kUp)}},
      {"unknown sequences are dropped",
       "\x1b[99~\x1b[?1;2c\x1b[200~\x1bO5Z"
       "z",
       {key('z', 0x2C)}},
      {"an endless sequence is swallowed to its end",
       "\x1b[" + std::string(100, '1') + "~k",
       {key('k', 0x25)}},
  });
}

TEST(KeyDecoder, MouseReports) {
  // The first number holds the button in its low two bits, Ctrl as 16, motion as 32 and the wheel
  // as 64, so 35 is motion with no button down. X10 adds 32 to all three values: in #*% they are
  // 35, 42 and 37, giving 3 (a release that names no button), column 10 and row 5. The urxvt form
  // adds 32 to the button number only.
  run({
      {"SGR motion", "\x1b[<35;45;15M", {mouse(Action::motion, 0, 45, 15)}},
      {"SGR drag is motion", "\x1b[<32;47;15M", {mouse(Action::motion, 0, 47, 15)}},
      {"SGR left press", "\x1b[<0;45;15M", {mouse(Action::press, 0, 45, 15)}},
      {"SGR left release", "\x1b[<0;45;15m", {mouse(Action::release, 0, 45, 15)}},
      {"SGR right press", "\x1b[<2;1;1M", {mouse(Action::press, 2, 1, 1)}},
      {"SGR with Ctrl held", "\x1b[<16;3;4M", {mouse(Action::press, 0, 3, 4)}},
      {"SGR wheel", "\x1b[<64;3;3M", {mouse(Action::wheel, 0, 3, 3)}},
      {"SGR far beyond the screen", "\x1b[<35;300;200M", {mouse(Action::motion, 0, 300, 200)}},
      {"X10 press", "\x1b[M !!", {mouse(Action::press, 0, 1, 1)}},
      {"X10 release", "\x1b[M#*%", {mouse(Action::release_all, 0, 10, 5)}},
      {"X10 motion", "\x1b[MC%%", {mouse(Action::motion, 0, 5, 5)}},
      {"X10 at column 200", "\x1b[M \xe8!", {mouse(Action::press, 0, 200, 1)}},
      {"urxvt press", "\x1b[32;10;5M", {mouse(Action::press, 0, 10, 5)}},
      {"broken: not a number", "\x1b[<0;:;5Ma", {key('a', 0x1E)}},
      {"broken: column 0", "\x1b[<0;0;5M", {}},
      {"broken: two numbers", "\x1b[<0;5M", {}},
      {"broken: four numbers", "\x1b[<0;5;5;5M", {}},
      {"broken: overflow", "\x1b[<0;99999999999;5M", {}},
      {"broken X10: coordinates below 33", "\x1b[M   ", {}},
  });
}

TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirst) {
  // Fed a byte at a time, so a sequence given to the constructor has to be held while incomplete,
  // like the built-in ones. The Up at the end shows that those still work beside it.
  KeyDecoder decoder({{"\x1b[25~", Keystroke{0, 0x3F}}, {"\x1bOw", Keystroke{0, 0x47}}});
  EXPECT_EQ(decode(decoder, "\x1b[25~\x1bOw\x1b[A", 1),
            (Events{ext(key::kF5), ext(key::kHome), ext(key::kUp)}));
}

TEST(KeyDecoder, PendingUntilTheSequenceIsWhole) {
  KeyDecoder decoder;
  Events out;
  decoder.feed("\x1b", out);
  EXPECT_TRUE(decoder.pending());
  decoder.feed("[15;5", out);
  EXPECT_TRUE(decoder.pending());
  decoder.feed("~", out);
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(out, (Events{ext(key::kCtrlF5)}));
  // E2 announces a character of three bytes, and only two have come.
  decoder.feed("\xe2\x96", out);
  EXPECT_TRUE(decoder.pending()) << "half a character waits too";
}

TEST(KeyDecoder, NoiseNeverBreaksIt) {
  // The fixed seed makes a failing round repeat exactly.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string noise(std::uniform_int_distribution<int>(1, 64)(random), '\0');
    for (char& c : noise) {
      // Mostly escape-sequence material, so the parser's states are all visited.
      const int r = std::uniform_int_distribution<int>(0, 9)(random);
      // Two characters in ten are Escape, two come from the six listed, and the other six may be
      // any byte.
      c = r < 2 ? '\x1b' : r < 4 ? "[O<;M~"[random() % 6] : static_cast<char>(random() % 256);
    }
    // The noise in one read and a byte a read: the same events come out
    // before the escape delay passes, and the same after it.
    KeyDecoder whole, bytewise;
    Events from_whole, from_bytes;
    whole.feed(noise, from_whole);
    for (char c : noise) bytewise.feed(std::string_view(&c, 1), from_bytes);
    ASSERT_EQ(from_whole, from_bytes) << "round " << round << " before the delay";
    ASSERT_EQ(whole.pending(), bytewise.pending()) << "round " << round;
    whole.expire(from_whole);
    bytewise.expire(from_bytes);
    ASSERT_EQ(from_whole, from_bytes) << "round " << round << " after the delay";
    ASSERT_FALSE(whole.pending()) << "round " << round << ": the delay ends every sequence";
    Events after;
    whole.feed("q", after);
    // A plain q must come out alone, which shows that nothing of the noise is left in the decoder.
    ASSERT_EQ(after, (Events{key('q', 0x10)})) << "round " << round;
  }
}

}  // namespace
}  // namespace terminal
}  // namespace tq::platform
