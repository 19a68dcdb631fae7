// The colour editor's live preview: the bottom five rows of the screen show
// a small menu in the colours being edited, as the menu program would draw
// that set.
#pragma once

#include "common/text_screen.h"
#include "formats/color_set.h"
#include "setup/color_settings.h"

namespace tq::setup {

// Rows 21 to 25: the background pattern, the shadow, the menu box with its
// frame and the sample titles of the mode. Leaves the console's cursor and
// text attribute where the sample titles left them.
void draw_color_preview(common::TextScreen& screen, const formats::MenuColors& colors,
                        ColorMode mode);

}  // namespace tq::setup
