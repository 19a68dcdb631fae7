// MenuConfig and tqm.cfg: the special program, the blank delay, the mouse
// settings and the menu direction, 49 plain bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/fixed_text.h"

namespace tq::formats {

inline constexpr std::size_t kConfigFileSize = 49;
inline constexpr std::size_t kSpecialCommandWidth = 45;

struct MenuConfig {
  // The special program's command (F3), zero-terminated inside the field.
  std::array<char, kSpecialCommandWidth> command{};
  // Minutes before blanking: 1 to 127; 0 off; negative never blanks.
  int8_t blank_delay = 0;
  uint8_t double_click = 0;
  uint8_t slide = 0;
  // 0 top to bottom, 1 left to right; 16 bits in memory, one byte in the file.
  uint16_t menu_direction = 0;

  bool double_click_on() const { return double_click == 1; }
  bool slide_on() const { return slide == 1; }

  // A field with no zero byte is taken as 45 characters of text.
  std::string command_text() const { return field_text(command); }
  // Cut to 44 characters so that the field keeps its terminator.
  void set_command(std::string_view text) {
    set_field_text(command, text, kSpecialCommandWidth - 1);
  }

  bool operator==(const MenuConfig&) const = default;
};

// Accepts any bytes: the first 49 are the record, a short file reads FFh for
// every missing byte (so a missing direction byte reads as 255), further
// bytes are ignored. The command field keeps all 45 bytes as read.
MenuConfig decode_config(std::span<const uint8_t> bytes);

// The 49 bytes of tqm.cfg; the direction is written as its low byte.
std::array<uint8_t, kConfigFileSize> encode_config(const MenuConfig& config);

}  // namespace tq::formats
