// On a terminal without colours many attributes look alike (MonoStyle in
// colours.h): a highlight bar on a title in a box of another background may
// look exactly like the titles around it. Such a bar is set apart by reverse
// video.
#pragma once

#include "platform/terminal/screen_image.h"

namespace tq::platform::terminal {

// Changes the attribute of every run of two or more cells that looks on this
// terminal as a neighbour of another background does, where the row holds
// fewer cells of the run's background than of the neighbour's (a bar over a
// row, not a stripe of a texture), to one of the other reverse, or where
// that looks like the other neighbour, to an underlined one.
void set_apart_in_mono(ScreenImage& image);

}  // namespace tq::platform::terminal
