/*
 * Builds the colour screen's two row lists at compile time and maps a chosen row to the byte it
 * edits. Both lists begin with the same colour-set rows and differ only in their tails. The editor
 * takes a row from color_settings, gets its byte from setting_byte and, for a stepping row, runs
 * that byte through next_in_cycle.
 */
#include "setup/color_settings.h"

#include <algorithm>
#include <array>

namespace tq::setup {

namespace {

using formats::ColorSet;

// Light, medium and dark shade, then the full block.
constexpr std::array<uint8_t, 4> kTextures{0xB0, 0xB1, 0xB2, 0xDB};
constexpr std::array<uint8_t, 3> kBorderTypes{0, 1, 2};
constexpr std::array<uint8_t, 4> kBackgroundTypes{1, 2, 3, 4};

// Array order is screen order: Menu Color, index 4, lands on screen row 9. The cycles are spans
// over the arrays above, which must therefore outlive the rows.
constexpr std::array<ColorSetting, 10> kSetRows{{
    {"Background Color 1", ColorAction::pick, &ColorSet::background_color_1},
    {"Background Color 2", ColorAction::pick, &ColorSet::background_color_2},
    {"Background Color 1 Texture", ColorAction::step, &ColorSet::texture_1, kTextures},
    {"Background Color 2 Texture", ColorAction::step, &ColorSet::texture_2, kTextures},
    {"Menu Color", ColorAction::pick, &ColorSet::menu_color},
    {"Menu Border type", ColorAction::step, &ColorSet::border_type, kBorderTypes},
    {"Menu Border Color", ColorAction::pick, &ColorSet::border_color},
    {"Change Background Type", ColorAction::step, &ColorSet::background_type, kBackgroundTypes},
    {"Change Highlight Color", ColorAction::pick, &ColorSet::highlight_color},
    {"Change Menu Shadow Color", ColorAction::pick, &ColorSet::shadow_color},
}};

constexpr ColorSetting kSubmenuTextRow{"Change Submenu Text", ColorAction::pick};
constexpr ColorSetting kSaveRow{"Save Color Changes", ColorAction::save};

// The set's rows, then the rows that only one mode has.
template <size_t N>
constexpr std::array<ColorSetting, kSetRows.size() + N> with_tail(
    const std::array<ColorSetting, N>& tail) {
  std::array<ColorSetting, kSetRows.size() + N> rows{};
  std::copy(kSetRows.begin(), kSetRows.end(), rows.begin());
  std::copy(tail.begin(), tail.end(), rows.begin() + kSetRows.size());
  return rows;
}

// The main colours also hold the colour of entries that open a submenu.
constexpr auto kMainRows = with_tail(std::array{kSubmenuTextRow, kSaveRow});
constexpr auto kSubmenuRows = with_tail(std::array{kSaveRow});

}  // namespace

std::span<const ColorSetting> color_settings(ColorMode mode) {
  if (mode == ColorMode::main) return kMainRows;
  return kSubmenuRows;
}

uint8_t& setting_byte(formats::MenuColors& colors, ColorMode mode, const ColorSetting& setting) {
  // The save row has no member either and would get this byte too, so callers must handle saving
  // before asking for one.
  if (!setting.member) return colors.submenu_entry_color;
  ColorSet& set = mode == ColorMode::main ? colors.main : colors.sub;
  return set.*setting.member;
}

uint8_t next_in_cycle(uint8_t value, std::span<const uint8_t> cycle) {
  const auto at = std::find(cycle.begin(), cycle.end(), value);
  // An empty cycle also returns here, so front() below has an element.
  if (at == cycle.end()) return value;
  // With kTextures, 0xB1 gives 0xB2, and the last value, 0xDB, wraps to 0xB0.
  return std::next(at) == cycle.end() ? cycle.front() : *std::next(at);
}

}  // namespace tq::setup
