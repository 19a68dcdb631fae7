/*
 * Passes the active set's highlight colour to platform::set_apart with the title colours to
 * compare it to.
 */
#include "common/menu_highlight.h"

#include <array>
#include <span>

namespace tq::common {

uint8_t menu_highlight_color(platform::Display display, const formats::MenuColors& colors,
                             bool submenu) {
  const formats::ColorSet& set = submenu ? colors.sub : colors.main;
  const std::array<uint8_t, 2> titles{set.menu_color, colors.submenu_entry_color};
  // The menu colour comes first, so a submenu's shorter span drops only submenu_entry_color.
  return platform::set_apart(display, set.highlight_color,
                             std::span(titles).first(submenu ? 1 : 2));
}

}  // namespace tq::common
