// The colour of the menu's highlight bar, as the menu draws it and setup's
// colour preview shows it.
#pragma once

#include <cstdint>

#include "formats/color_set.h"
#include "platform/display.h"

namespace tq::common {

// The active set's highlight colour; on a display where that would look like
// the colour of titles it passes over (the set's menu colour, and in the
// main menu the submenu-entry colour) though it is another colour, one that
// looks like neither, so the bar is seen wherever it is seen in colour.
uint8_t menu_highlight_color(platform::Display display, const formats::MenuColors& colors,
                             bool submenu);

}  // namespace tq::common
