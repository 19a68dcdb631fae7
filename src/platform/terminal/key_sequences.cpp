/*
 * Translates the parts of a complete key sequence into BIOS keystrokes by table lookup, keeping no
 * state. A number or final letter first selects a Key, then with_modifier() picks the scan code
 * from that key's row in kScans. Keypad characters and Alt combinations bypass that table. An
 * empty result means there is no such keystroke: the decoder then emits nothing, except after
 * alt_key(), where it sends Escape and decodes the character by itself.
 */
#include "platform/terminal/key_sequences.h"

#include <array>
#include <cctype>

namespace tq::platform::terminal {
namespace {

// The order matters twice: each value is a row number in kScans, and linux_function_key() counts
// up from f1.
enum class Key : uint8_t {
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  up,
  down,
  left,
  right,
  home,
  end,
  page_up,
  page_down,
  insert,
  del,
  centre,
  back_tab,
};

// Scan codes of the enhanced keyboard; 0: the BIOS has no keystroke for it.
struct Scans {
  uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<Scans, 24> kScans{{
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
    {0x4C, 0x4C, 0x8F, 0x00},  // keypad 5
    {0x0F, 0x0F, 0x94, 0xA5},  // Shift-Tab
}};

struct TildeEntry {
  int number;
  Key key;
};

// Home and End each have two numbers, 1 and 7, 4 and 8, because terminals differ. Numbers without
// an entry, such as 16 and 22, yield no keystroke.
constexpr std::array kTildeKeys{
    TildeEntry{1, Key::home}, TildeEntry{2, Key::insert},  TildeEntry{3, Key::del},
    TildeEntry{4, Key::end},  TildeEntry{5, Key::page_up}, TildeEntry{6, Key::page_down},
    TildeEntry{7, Key::home}, TildeEntry{8, Key::end},     TildeEntry{11, Key::f1},
    TildeEntry{12, Key::f2},  TildeEntry{13, Key::f3},     TildeEntry{14, Key::f4},
    TildeEntry{15, Key::f5},  TildeEntry{17, Key::f6},     TildeEntry{18, Key::f7},
    TildeEntry{19, Key::f8},  TildeEntry{20, Key::f9},     TildeEntry{21, Key::f10},
    TildeEntry{23, Key::f11}, TildeEntry{24, Key::f12},
};

struct LetterEntry {
  char final_byte;
  Key key;
};

// Shared by CSI and SS3: the cursor keys, Home and End, F1 to F4.
constexpr std::array kLetterKeys{
    LetterEntry{'A', Key::up},     LetterEntry{'B', Key::down}, LetterEntry{'C', Key::right},
    LetterEntry{'D', Key::left},   LetterEntry{'H', Key::home}, LetterEntry{'F', Key::end},
    LetterEntry{'E', Key::centre}, LetterEntry{'P', Key::f1},   LetterEntry{'Q', Key::f2},
    LetterEntry{'R', Key::f3},     LetterEntry{'S', Key::f4},
};

// The keypad in application mode (ESC O letter) types its characters.
struct KeypadEntry {
  char final_byte;
  char ch;
};

// No letter here is also in kLetterKeys, so neither table hides an entry of the other in
// ss3_key(). Case counts: X types = and x types 8.
constexpr std::array kKeypad{
    KeypadEntry{'M', '\r'}, KeypadEntry{'j', '*'}, KeypadEntry{'k', '+'}, KeypadEntry{'l', ','},
    KeypadEntry{'m', '-'},  KeypadEntry{'n', '.'}, KeypadEntry{'o', '/'}, KeypadEntry{'p', '0'},
    KeypadEntry{'q', '1'},  KeypadEntry{'r', '2'}, KeypadEntry{'s', '3'}, KeypadEntry{'t', '4'},
    KeypadEntry{'u', '5'},  KeypadEntry{'v', '6'}, KeypadEntry{'w', '7'}, KeypadEntry{'x', '8'},
    KeypadEntry{'y', '9'},  KeypadEntry{'X', '='},
};

// Alt with the digit row: Alt-1 .. Alt-9, Alt-0.
constexpr uint8_t kAltOne = 0x78;
// Alt-0 needs its own constant: its code follows Alt-9 (80h), but the character '0' comes before
// '1'.
constexpr uint8_t kAltZero = 0x81;

// The modifier is one more than a bit mask of 1 for Shift, 2 for Alt and 4 for Ctrl. Modifier 6
// gives bits 5, Ctrl with Shift, and takes the ctrl column; 9 gives bits 8, which nothing here
// tests, and takes plain. Zero and negative values give no keystroke.
std::optional<Keystroke> with_modifier(Key key, int modifier) {
  if (modifier < 1) return std::nullopt;
  const int bits = modifier - 1;
  const Scans& s = kScans[static_cast<size_t>(key)];
  // The BIOS gives Ctrl precedence over Alt, and Alt over Shift.
  const uint8_t scan = (bits & 4) ? s.ctrl : (bits & 2) ? s.alt : (bits & 1) ? s.shift : s.plain;
  if (scan == 0) return std::nullopt;
  return Keystroke{0, scan};
}

std::optional<Key> letter_key(char final_byte) {
  for (const auto& e : kLetterKeys)
    if (e.final_byte == final_byte) return e.key;
  return std::nullopt;
}

}  // namespace

std::optional<Keystroke> tilde_key(int number, int modifier, char final_byte) {
  switch (final_byte) {
    case '~':
      break;
    case '^':
      // This final byte itself means Ctrl and overrides the modifier passed in: 5 is 1 + 4, so ESC
      // [ 11 ^ becomes Ctrl-F1, 5Eh.
      modifier = 5;
      break;
    case '$':
      modifier = 2;
      break;
    case '@':
      // 6 is 1 + 1 + 4, Ctrl with Shift, which with_modifier() treats as Ctrl.
      modifier = 6;
      break;
    default:
      return std::nullopt;
  }
  for (const auto& e : kTildeKeys)
    if (e.number == number) return with_modifier(e.key, modifier);
  return std::nullopt;
}

std::optional<Keystroke> csi_letter_key(char final_byte, int modifier) {
  // Z is handled apart from kLetterKeys, which ss3_key() shares; in the table it would make ESC O
  // Z a Shift-Tab too.
  if (final_byte == 'Z') return with_modifier(Key::back_tab, modifier);
  if (auto key = letter_key(final_byte)) return with_modifier(*key, modifier);
  return std::nullopt;
}

std::optional<Keystroke> ss3_key(char final_byte, int modifier) {
  if (auto key = letter_key(final_byte)) return with_modifier(*key, modifier);
  // Keypad keys type the same character whatever the modifier.
  for (const auto& e : kKeypad)
    if (e.final_byte == final_byte) return keystroke_of_char(static_cast<uint8_t>(e.ch));
  return std::nullopt;
}

std::optional<Keystroke> linux_function_key(char letter) {
  if (letter < 'A' || letter > 'E') return std::nullopt;
  // Relies on f1 to f5 being consecutive: C is f1 + 2, so F3, scan code 3Dh.
  return with_modifier(static_cast<Key>(static_cast<int>(Key::f1) + (letter - 'A')), kNoModifier);
}

std::optional<Keystroke> alt_key(char ch) {
  // For example, Alt-3 is 78h + 2 = 7Ah.
  if (ch >= '1' && ch <= '9') return Keystroke{0, static_cast<uint8_t>(kAltOne + (ch - '1'))};
  if (ch == '0') return Keystroke{0, kAltZero};
  // Only the scan code of the lower-case letter is kept, with character 0, so Alt-a and Alt-A are
  // the same keystroke.
  if (std::isalpha(static_cast<unsigned char>(ch)))
    return Keystroke{0, keystroke_of_char(static_cast<uint8_t>(std::tolower(ch))).scan};
  return std::nullopt;
}

}  // namespace tq::platform::terminal
