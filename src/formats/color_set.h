// ColorSet, MenuColors and colors.inf: the colours, textures and frame
// styles of the main menu and of submenus, 21 plain bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tq::formats {

inline constexpr std::size_t kColorsFileSize = 21;

// One kind of menu's look. Colours are text attributes, textures code page
// 437 characters.
struct ColorSet {
  uint8_t background_color_1 = 0;
  uint8_t background_color_2 = 0;
  uint8_t texture_1 = 0;
  uint8_t texture_2 = 0;
  uint8_t background_type = 0;  // 0 none, 1 columns, 2 cells, 3 rows, 4+ wide cells
  uint8_t menu_color = 0;
  uint8_t shadow_color = 0;
  uint8_t highlight_color = 0;
  uint8_t border_type = 0;  // 0 none, 1 single line, 2 double line
  uint8_t border_color = 0;

  bool operator==(const ColorSet&) const = default;
};

// Everything colors.inf holds: the main set with its extra colour for
// main-menu entries that open a submenu, and the submenu set.
struct MenuColors {
  uint8_t submenu_entry_color = 0;
  ColorSet main;
  ColorSet sub;

  bool operator==(const MenuColors&) const = default;
};

// What the menu program draws with when colors.inf cannot be read.
inline constexpr MenuColors kBuiltinColors{
    .submenu_entry_color = 0x1E,
    .main = {.background_color_1 = 0x04,
             .background_color_2 = 0x07,
             .texture_1 = 0xDB,
             .texture_2 = 0xDB,
             .background_type = 1,
             .menu_color = 0x1F,
             .shadow_color = 0x50,
             .highlight_color = 0x4F,
             .border_type = 0,
             .border_color = 0x1F},
    .sub = {.background_color_1 = 0x04,
            .background_color_2 = 0x0C,
            .texture_1 = 0xB1,
            .texture_2 = 0xB1,
            .background_type = 2,
            .menu_color = 0x1F,
            .shadow_color = 0x50,
            .highlight_color = 0x4F,
            .border_type = 0,
            .border_color = 0x1F},
};

// What setup's colour editor holds before it has read a colors.inf; it
// differs from the menu program's built-in values in the shadows and in the
// submenu background.
inline constexpr MenuColors kSetupStartingColors{
    .submenu_entry_color = 0x1E,
    .main = {.background_color_1 = 0x04,
             .background_color_2 = 0x07,
             .texture_1 = 0xDB,
             .texture_2 = 0xDB,
             .background_type = 1,
             .menu_color = 0x1F,
             .shadow_color = 0x01,
             .highlight_color = 0x4F,
             .border_type = 0,
             .border_color = 0x1F},
    .sub = {.background_color_1 = 0x04,
            .background_color_2 = 0x07,
            .texture_1 = 0xDB,
            .texture_2 = 0xDB,
            .background_type = 4,
            .menu_color = 0x1F,
            .shadow_color = 0x01,
            .highlight_color = 0x4F,
            .border_type = 0,
            .border_color = 0x1F},
};

// Accepts any bytes: the first 21 fill the fields of `into` in file order, a
// short file gives FFh to every field it lacks, further bytes are ignored.
// Every byte is taken as it is (0Ah, 0Dh and 1Ah are ordinary colours).
void decode_colors(std::span<const uint8_t> bytes, MenuColors& into);

// The 21 bytes of colors.inf, each field unchanged.
std::array<uint8_t, kColorsFileSize> encode_colors(const MenuColors& colors);

}  // namespace tq::formats
