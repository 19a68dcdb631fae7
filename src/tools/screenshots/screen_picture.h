// The text screen as the VGA adapter showed it: each cell a glyph of the
// bitmap font in its attribute's colours, nine pixels wide for an eight-
// pixel font (the ninth column repeats the eighth for the line-drawing
// characters C0h..DFh, so frames join, and is background for the rest).
// Bit 7 of an attribute is blink: the picture shows the blink phase in
// which the character is seen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"
#include "tools/screenshots/bitmap_font.h"

namespace tq::tools {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel

  uint32_t at(int x, int y) const {
    const size_t k = (static_cast<size_t>(y) * width + x) * 3;
    return (rgb[k] << 16) | (rgb[k + 1] << 8) | rgb[k + 2];
  }
};

// The sixteen colours of the adapter, 0xRRGGBB, in DOS colour order.
uint32_t dos_colour(int index);

// The whole 80x25 screen, and the cursor where it shows.
Picture picture_of_screen(const platform::Video& video, const BitmapFont& font);

// Writes the picture as a PNG file; false after a message on standard error.
bool write_png(const std::string& path, const Picture& picture);

}  // namespace tq::tools
