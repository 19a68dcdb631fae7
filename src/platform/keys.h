// BIOS keystrokes and the key codes the programs see.
//
// A keystroke is what the BIOS keyboard buffer holds: an ASCII byte and a scan
// code. Keys without a character (function and cursor keys) have ASCII 0, and
// the programs see them as 256 + scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tq::platform {

struct Keystroke {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// Key codes as `read_key` returns them.
namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kF1 = 256 + 0x3B;
inline constexpr int kF2 = 256 + 0x3C;
inline constexpr int kF3 = 256 + 0x3D;
inline constexpr int kF4 = 256 + 0x3E;
inline constexpr int kF5 = 256 + 0x3F;
inline constexpr int kF6 = 256 + 0x40;
inline constexpr int kF7 = 256 + 0x41;
inline constexpr int kF8 = 256 + 0x42;
inline constexpr int kF9 = 256 + 0x43;
inline constexpr int kF10 = 256 + 0x44;
inline constexpr int kHome = 256 + 0x47;
inline constexpr int kUp = 256 + 0x48;
inline constexpr int kPgUp = 256 + 0x49;
inline constexpr int kLeft = 256 + 0x4B;
inline constexpr int kRight = 256 + 0x4D;
inline constexpr int kEnd = 256 + 0x4F;
inline constexpr int kDown = 256 + 0x50;
inline constexpr int kPgDn = 256 + 0x51;
inline constexpr int kInsert = 256 + 0x52;
inline constexpr int kDelete = 256 + 0x53;
inline constexpr int kCtrlF5 = 256 + 0x62;
}  // namespace key

// The keystroke of a key code: a code below 256 is a character key, 256 and
// above an extended key with ASCII 0.
Keystroke keystroke_of_code(int code);

// The keystroke a US keyboard produces for a character (with its scan code);
// characters without a key of their own get scan code 0.
Keystroke keystroke_of_char(uint8_t ch);

// A key by its name as tests and scripts write it: "F1".."F10", "Ctrl-F5",
// "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Insert"/"Ins",
// "Delete"/"Del", "Enter", "Escape"/"Esc", "Tab", "Backspace", "Space",
// "Ctrl-C", "Ctrl-Break". Case-insensitive. Unknown names give nothing.
std::optional<Keystroke> keystroke_by_name(std::string_view name);

}  // namespace tq::platform
