/*
 * Builds keystrokes, pairs of character and scan code, from three sources: a numeric key code, a
 * character or a key name. Codes below 256 go through the character lookup, while names have a
 * table of their own. A character of 0 marks an extended key, which only its scan code identifies.
 */
#include "platform/keys.h"

#include <array>
#include <cctype>

namespace tq::platform {
namespace {

struct NamedKey {
  std::string_view name;
  Keystroke stroke;
};

// Some keys have two names, such as Ins and Insert. Ctrl-Break has 0 for both halves, so
// Keyboard::read_key returns 256 for it.
constexpr std::array kNamedKeys{
    NamedKey{"F1", {0, 0x3B}},         NamedKey{"F2", {0, 0x3C}},
    NamedKey{"F3", {0, 0x3D}},         NamedKey{"F4", {0, 0x3E}},
    NamedKey{"F5", {0, 0x3F}},         NamedKey{"F6", {0, 0x40}},
    NamedKey{"F7", {0, 0x41}},         NamedKey{"F8", {0, 0x42}},
    NamedKey{"F9", {0, 0x43}},         NamedKey{"F10", {0, 0x44}},
    NamedKey{"Ctrl-F5", {0, 0x62}},    NamedKey{"Home", {0, 0x47}},
    NamedKey{"Up", {0, 0x48}},         NamedKey{"PgUp", {0, 0x49}},
    NamedKey{"Left", {0, 0x4B}},       NamedKey{"Right", {0, 0x4D}},
    NamedKey{"End", {0, 0x4F}},        NamedKey{"Down", {0, 0x50}},
    NamedKey{"PgDn", {0, 0x51}},       NamedKey{"Insert", {0, 0x52}},
    NamedKey{"Ins", {0, 0x52}},        NamedKey{"Delete", {0, 0x53}},
    NamedKey{"Del", {0, 0x53}},        NamedKey{"Enter", {13, 0x1C}},
    NamedKey{"Escape", {27, 0x01}},    NamedKey{"Esc", {27, 0x01}},
    NamedKey{"Tab", {9, 0x0F}},        NamedKey{"Backspace", {8, 0x0E}},
    NamedKey{"Space", {32, 0x39}},     NamedKey{"Ctrl-C", {3, 0x2E}},
    NamedKey{"Ctrl-Break", {0, 0x00}},
};

// Scan codes of the US keyboard for the printable characters 20h..7Eh.
constexpr std::array<uint8_t, 95> kPrintableScan{
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// The casts matter because std::tolower is undefined for negative char values.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

Keystroke keystroke_of_code(int code) {
  // Undoes the numbering of Keyboard::read_key: F1 is 256 + 0x3B = 315 and comes back as {0,
  // 0x3B}.
  if (code >= 256) return {0, static_cast<uint8_t>(code - 256)};
  return keystroke_of_char(static_cast<uint8_t>(code));
}

Keystroke keystroke_of_char(uint8_t ch) {
  switch (ch) {
    case 8:
      return {8, 0x0E};
    case 9:
      return {9, 0x0F};
    case 13:
      return {13, 0x1C};
    case 27:
      return {27, 0x01};
    default:
      break;
  }
  // Shift does not change the scan code: 'A' (index 33) and 'a' (index 65) both give 0x1E.
  if (ch >= 0x20 && ch <= 0x7E) return {ch, kPrintableScan[ch - 0x20]};
  // Character 3 is looked up as 'c', index 67, and gives {3, 0x2E}, the same as the named Ctrl-C.
  if (ch >= 1 && ch <= 26) return {ch, kPrintableScan['a' + ch - 1 - 0x20]};  // Ctrl-letter
  // What is left, such as 127 and everything above it, keeps its character with scan code 0.
  return {ch, 0};
}

// Only table names match: a single letter such as "a" gives nothing and needs keystroke_of_char.
std::optional<Keystroke> keystroke_by_name(std::string_view name) {
  for (const auto& k : kNamedKeys)
    if (equal_ignoring_case(k.name, name)) return k.stroke;
  return std::nullopt;
}

}  // namespace tq::platform
