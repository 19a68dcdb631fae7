#include "formats/color_set.h"

#include <initializer_list>

#include "formats/bytes.h"

namespace tq::formats {
namespace {

// The order of one set in colors.inf: the frame fields come before the two
// textures.
constexpr std::array<uint8_t ColorSet::*, 10> kSetFileOrder{
    &ColorSet::background_color_1, &ColorSet::background_color_2, &ColorSet::menu_color,
    &ColorSet::shadow_color,       &ColorSet::highlight_color,    &ColorSet::background_type,
    &ColorSet::border_type,        &ColorSet::border_color,       &ColorSet::texture_1,
    &ColorSet::texture_2,
};
static_assert(1 + 2 * kSetFileOrder.size() == kColorsFileSize);

// The fields of `colors` in file order; `Colors` is MenuColors, const or not.
template <typename Colors>
auto fields_in_file_order(Colors& colors) {
  std::array<decltype(&colors.submenu_entry_color), kColorsFileSize> fields{};
  std::size_t n = 0;
  fields[n++] = &colors.submenu_entry_color;
  for (auto* set : {&colors.main, &colors.sub}) {
    for (auto member : kSetFileOrder) fields[n++] = &(set->*member);
  }
  return fields;
}

}  // namespace

void decode_colors(std::span<const uint8_t> bytes, MenuColors& into) {
  const auto fields = fields_in_file_order(into);
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = byte_or_ff(bytes, i);
}

std::array<uint8_t, kColorsFileSize> encode_colors(const MenuColors& colors) {
  const auto fields = fields_in_file_order(colors);
  std::array<uint8_t, kColorsFileSize> out{};
  for (std::size_t i = 0; i < fields.size(); ++i) out[i] = *fields[i];
  return out;
}

}  // namespace tq::formats
