/*
 * Draws the text screen into packed RGB rows and saves them through libpng. Each cell's attribute
 * gives two colours and the font decides between them pixel by pixel; the cursor is painted last,
 * over the finished cells. The buffer has no padding between rows, and both the pixel offsets and
 * the PNG writer's stride depend on that.
 */
#include "tools/screenshots/screen_picture.h"

#include <png.h>

#include <array>
#include <cstdio>

namespace tq::tools {

namespace {

// Bits 0, 1 and 2 of the index add blue, green and red, and bit 3 brightens. Entry 6 breaks the
// pattern: brown, with half the green.
constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The characters whose eighth column the adapter repeats in the ninth.
bool joins_right(uint8_t ch) {
  return ch >= 0xC0 && ch <= 0xDF;
}

// Does no range check, so callers keep x and y inside the picture. In a 720-pixel-wide picture,
// (2, 1) starts at byte (720 + 2) * 3 = 2166.
void put(Picture& p, int x, int y, uint32_t colour) {
  const size_t k = (static_cast<size_t>(y) * p.width + x) * 3;
  p.rgb[k] = static_cast<uint8_t>(colour >> 16);
  p.rgb[k + 1] = static_cast<uint8_t>(colour >> 8);
  p.rgb[k + 2] = static_cast<uint8_t>(colour);
}

}  // namespace

uint32_t dos_colour(int index) {
  return kPalette[static_cast<size_t>(index & 0x0F)];
}

Picture picture_of_screen(const platform::Video& video, const BitmapFont& font) {
  const int cell_w = font.width == 8 ? 9 : font.width, cell_h = font.height;
  Picture p;
  p.width = platform::kScreenColumns * cell_w;
  p.height = platform::kScreenRows * cell_h;
  p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
  // Video counts columns and rows from 1, the picture from 0. An attribute of 0x1E gives colour 14
  // on colour 1.
  for (int row = 1; row <= platform::kScreenRows; ++row)
    for (int col = 1; col <= platform::kScreenColumns; ++col) {
      const uint8_t ch = video.char_at(col, row), attr = video.attr_at(col, row);
      const uint32_t fg = dos_colour(attr & 0x0F), bg = dos_colour((attr >> 4) & 0x07);
      for (int y = 0; y < cell_h; ++y)
        for (int x = 0; x < cell_w; ++x) {
          // -1 marks a column with no font pixel, drawn as background.
          const int from = x < font.width ? x : (joins_right(ch) ? font.width - 1 : -1);
          const bool on = from >= 0 && font.pixel(ch, from, y);
          put(p, (col - 1) * cell_w + x, (row - 1) * cell_h + y, on ? fg : bg);
        }
    }
  // The cursor: its scan lines of the cell it stands on, in the cell's
  // foreground colour.
  const auto shape = video.visible_shape();
  // A cursor off the screen must be skipped, since put would write outside the buffer.
  if (shape != platform::CursorShape::none && video.cursor_x() >= 1 &&
      video.cursor_x() <= platform::kScreenColumns && video.cursor_y() >= 1 &&
      video.cursor_y() <= platform::kScreenRows) {
    const uint32_t fg = dos_colour(video.attr_at(video.cursor_x(), video.cursor_y()) & 0x0F);
    const int first = shape == platform::CursorShape::solid ? 0 : cell_h - 2;
    for (int y = first; y < cell_h; ++y)
      for (int x = 0; x < cell_w; ++x)
        put(p, (video.cursor_x() - 1) * cell_w + x, (video.cursor_y() - 1) * cell_h + y, fg);
  }
  return p;
}

bool write_png(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // Written beside and renamed, so a failed run leaves the old picture.
  const std::string beside = path + ".new";
  // A stride of 0 tells libpng that the rows are packed. On failure it leaves the reason in
  // image.message.
  if (!png_image_write_to_file(&image, beside.c_str(), 0, picture.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), image.message);
    std::remove(beside.c_str());
    return false;
  }
  if (std::rename(beside.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::remove(beside.c_str());
    return false;
  }
  return true;
}

}  // namespace tq::tools
