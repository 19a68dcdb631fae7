// The pictures of the screen: a known cell gives known pixels, the font's
// own table picks the glyph, and the PNG file holds the picture exactly.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "platform/sim/sim_disk_rig.h"
#include "tools/screenshots/bitmap_font.h"
#include "tools/screenshots/screen_picture.h"

namespace tq::tools {
namespace {

constexpr uint32_t kYellow = 0xFFFF55, kBlue = 0x0000AA, kWhite = 0xAAAAAA, kBlack = 0x000000;

// A PSF 1 font of 256 glyphs, 8x16, without a table: 'A' has its two
// outer pixels set on its first row, the frame line C4h its fifth row.
std::vector<uint8_t> tiny_psf1() {
  std::vector<uint8_t> bytes(4 + 256 * 16, 0);
  const uint8_t header[] = {0x36, 0x04, 0x00, 16};
  std::copy(std::begin(header), std::end(header), bytes.begin());
  bytes[4 + 'A' * 16 + 0] = 0x81;
  bytes[4 + 0xC4 * 16 + 5] = 0xFF;
  return bytes;
}

// A PSF 2 font of two glyphs, 8x2, whose table gives glyph 1 to U+2500,
// the frame line of code page 437 (C4h), and glyph 0 to the blank.
std::vector<uint8_t> tiny_psf2() {
  std::vector<uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                                2,    0,    0,    0,    2, 0, 0, 0, 2,  0, 0, 0, 8, 0, 0, 0};
  bytes.insert(bytes.end(), {0x00, 0x00, 0x00, 0xF0});   // the glyphs
  bytes.insert(bytes.end(), {' ', 0xFF, 0xE2, 0x94, 0x80, 0xFF});  // the table
  return bytes;
}

TEST(ScreenPicture, AKnownCellGivesKnownPixels) {
  const auto font = parse_psf(tiny_psf1());
  ASSERT_TRUE(font);
  platform::sim::SimDiskRig rig;
  auto& video = rig.machine.video;
  video.set_text_mode();
  video.set_cursor_lines(0x20, 0x00);  // no cursor
  video.set_cell(1, 1, 'A', 0x1E);
  video.set_cell(2, 1, 0xC4, 0x1E);
  video.set_cell(3, 1, 'A', 0x9E);  // blinking: seen in its colours
  const Picture p = picture_of_screen(video, *font);
  ASSERT_EQ(p.width, 720);
  ASSERT_EQ(p.height, 400);
  EXPECT_EQ(p.at(0, 0), kYellow);
  EXPECT_EQ(p.at(1, 0), kBlue);
  EXPECT_EQ(p.at(7, 0), kYellow);
  EXPECT_EQ(p.at(8, 0), kBlue) << "the ninth column of a letter is background";
  EXPECT_EQ(p.at(0, 1), kBlue);
  for (int x = 9; x < 18; ++x) EXPECT_EQ(p.at(x, 5), kYellow) << "frames join: x " << x;
  EXPECT_EQ(p.at(9, 4), kBlue);
  EXPECT_EQ(p.at(18, 0), kYellow);
  EXPECT_EQ(p.at(19, 0), kBlue);
  EXPECT_EQ(p.at(27, 0), kBlack) << "a blank cell of the text mode";
  EXPECT_EQ(p.at(719, 399), kBlack);

  // The cursor: the last two scan lines of its cell, in its foreground.
  video.set_cursor_lines(14, 15);
  video.set_cursor(2, 1);
  const Picture with_cursor = picture_of_screen(video, *font);
  EXPECT_EQ(with_cursor.at(9, 15), kYellow);
  EXPECT_EQ(with_cursor.at(9, 13), kBlue);
  video.set_cursor(5, 1);
  EXPECT_EQ(picture_of_screen(video, *font).at(36, 15), kWhite);
}

TEST(ScreenPicture, TheFontsOwnTableChoosesTheGlyph) {
  const auto font = parse_psf(tiny_psf2());
  ASSERT_TRUE(font);
  EXPECT_EQ(font->width, 8);
  EXPECT_EQ(font->height, 2);
  EXPECT_TRUE(font->pixel(0xC4, 0, 1));
  EXPECT_FALSE(font->pixel(0xC4, 4, 1));
  EXPECT_FALSE(font->pixel(0xC4, 0, 0));
  EXPECT_FALSE(font->pixel('Z', 0, 1)) << "a character the font lacks shows blank";
  EXPECT_FALSE(parse_psf(std::vector<uint8_t>{1, 2, 3, 4}));
  auto cut = tiny_psf1();
  cut.resize(100);
  EXPECT_FALSE(parse_psf(cut)) << "a font shorter than its glyphs";
}

TEST(ScreenPicture, ThePngFileHoldsThePictureExactly) {
  platform::sim::TempFolder folder;
  Picture p;
  p.width = 3;
  p.height = 2;
  p.rgb = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::string path = folder.path() + "/p.png";
  ASSERT_TRUE(write_png(path, p));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(back, p.rgb);
  EXPECT_FALSE(write_png(folder.path() + "/no/such/folder/p.png", p));
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/no/such/folder/p.png.new"));
}

}  // namespace
}  // namespace tq::tools
