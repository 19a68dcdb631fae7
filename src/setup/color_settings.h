// The colour screen's list of settings: what each row of the list says and
// what choosing it does, for the main colours and for the submenu colours.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "formats/color_set.h"

namespace tq::setup {

enum class ColorMode { main, submenu };

enum class ColorAction {
  pick,  // the colour picker chooses one of the 128 attributes
  step,  // the next value of the setting's cycle
  save,  // ask, then write colors.inf
};

struct ColorSetting {
  std::string_view text;
  ColorAction action;
  // The byte in the mode's set; null for the main menu's submenu-entry
  // colour, which belongs to no set, and for the save row.
  uint8_t formats::ColorSet::* member = nullptr;
  // The values a stepping row goes through, in order, back to the first.
  std::span<const uint8_t> cycle = {};
};

// The first row of the list on the screen; the others follow one a row.
inline constexpr int kFirstSettingRow = 5;

// The rows of the list for a mode, from kFirstSettingRow down.
std::span<const ColorSetting> color_settings(ColorMode mode);

// The byte that a pick or step row changes, in the colours of `mode`.
uint8_t& setting_byte(formats::MenuColors& colors, ColorMode mode, const ColorSetting& setting);

// The value after `value` in the cycle; a value that is not in the cycle
// (a hand-made colors.inf) stays as it is.
uint8_t next_in_cycle(uint8_t value, std::span<const uint8_t> cycle);

}  // namespace tq::setup
