/*
 * Checks the 21-byte colour file against its decoded form in both directions. encode_colors turns
 * a MenuColors into file bytes and decode_colors fills one that the caller passes in, so a test
 * can start from other values and see what was overwritten. Literal files tie the named colour
 * sets to exact bytes, and the remaining tests cover field order, short files and surplus bytes.
 */
#include "formats/color_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tq::formats {
namespace {

using ColorsFile = std::array<uint8_t, kColorsFileSize>;

// The built-in values, byte by byte in file order.
constexpr ColorsFile kBuiltinFile{0x1E, 0x04, 0x07, 0x1F, 0x50, 0x4F, 0x01, 0x00, 0x1F, 0xDB, 0xDB,
                                  0x04, 0x0C, 0x1F, 0x50, 0x4F, 0x02, 0x00, 0x1F, 0xB1, 0xB1};
// Differs from the built-in bytes at offsets 4, 12, 14, 16, 19 and 20: both shadow colours and the
// submenu's second background colour, background type and textures.
constexpr ColorsFile kSetupStartingFile{0x1E, 0x04, 0x07, 0x1F, 0x01, 0x4F, 0x01,
                                        0x00, 0x1F, 0xDB, 0xDB, 0x04, 0x07, 0x1F,
                                        0x01, 0x4F, 0x04, 0x00, 0x1F, 0xDB, 0xDB};

TEST(ColorsFile, NamedColoursMatchTheirFileBytes) {
  EXPECT_EQ(encode_colors(kBuiltinColors), kBuiltinFile);
  EXPECT_EQ(encode_colors(kSetupStartingColors), kSetupStartingFile);
  MenuColors read{};
  decode_colors(kBuiltinFile, read);
  EXPECT_EQ(read, kBuiltinColors);
}

TEST(ColorsFile, FieldsSitAtTheirOffsets) {
  ColorsFile file{};
  // Gives the 21 bytes the distinct values 40h to 54h, so two swapped fields cannot cancel out.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(0x40 + i);
  MenuColors c{};
  decode_colors(file, c);
  const std::vector<uint8_t> in_file_order{
      c.submenu_entry_color,    c.main.background_color_1, c.main.background_color_2,
      c.main.menu_color,        c.main.shadow_color,       c.main.highlight_color,
      c.main.background_type,   c.main.border_type,        c.main.border_color,
      c.main.texture_1,         c.main.texture_2,          c.sub.background_color_1,
      c.sub.background_color_2, c.sub.menu_color,          c.sub.shadow_color,
      c.sub.highlight_color,    c.sub.background_type,     c.sub.border_type,
      c.sub.border_color,       c.sub.texture_1,           c.sub.texture_2};
  EXPECT_EQ(in_file_order, std::vector<uint8_t>(file.begin(), file.end()));
}

TEST(ColorsFile, WrittenAndReadBackGivesTheSameValues) {
  // Line-end and end-of-file bytes are colours like any other.
  const ColorsFile file{0x0A, 0x0D, 0x1A, 0x00, 0xFF, 0x80, 0x7F, 0x0A, 0x1A, 0xB0, 0xB2,
                        0x0D, 0x0A, 0x1A, 0x01, 0x02, 0x05, 0x03, 0x0A, 0xFE, 0x20};
  // Starts from the built-in colours, not zeros, so a skipped field would show: menu_color must go
  // from 1Fh to 00h.
  MenuColors read = kBuiltinColors;
  decode_colors(file, read);
  EXPECT_EQ(read.main.menu_color, 0x00);
  EXPECT_EQ(read.submenu_entry_color, 0x0A);
  EXPECT_EQ(encode_colors(read), file);
}

TEST(ColorsFile, ShortFileGivesFFhToTheMissingFields) {
  // Length 1 supplies submenu_entry_color alone, 11 ends after the main menu's fields, and 20
  // lacks just sub.texture_2.
  for (std::size_t length : {0u, 1u, 11u, 20u}) {
    SCOPED_TRACE(length);
    ColorsFile expected;
    expected.fill(0xFF);
    std::copy_n(kBuiltinFile.begin(), length, expected.begin());
    // These old values must not survive: a field without a byte becomes FFh instead of keeping its
    // setup colour.
    MenuColors read = kSetupStartingColors;
    decode_colors(std::span(kBuiltinFile).first(length), read);
    EXPECT_EQ(encode_colors(read), expected);
  }
}

TEST(ColorsFile, BytesAfterThe21stAreIgnored) {
  std::vector<uint8_t> file(kBuiltinFile.begin(), kBuiltinFile.end());
  file.push_back(0x99);
  MenuColors read{};
  decode_colors(file, read);
  EXPECT_EQ(read, kBuiltinColors);
}

}  // namespace
}  // namespace tq::formats
