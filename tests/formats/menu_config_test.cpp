/*
 * Pins the byte layout of tqm.cfg by decoding a sample and encoding it again. The command takes
 * offsets 0 to 44, followed by one byte each for blank delay, double click, slide and menu
 * direction at 45 to 48. Some tests cut the sample file short to reach the edge cases; others set
 * a MenuConfig directly and look at its text, flags or encoded bytes.
 */
#include "formats/menu_config.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tq::formats {
namespace {

// A tqm.cfg with the command "C:\GAMES\TETRIS.EXE" and junk after its
// terminator, delay C8h, double click 1, slide 2, direction 1.
std::vector<uint8_t> sample_file() {
  std::vector<uint8_t> file(kConfigFileSize, 0x00);
  const std::string command = "C:\\GAMES\\TETRIS.EXE";
  std::copy(command.begin(), command.end(), file.begin());
  // The text ends at offset 19, so this byte is not part of command_text, yet
  // WritesBackTheBytesItRead expects it back.
  file[40] = 'J';
  file[45] = 0xC8;
  file[46] = 1;
  file[47] = 2;
  file[48] = 1;
  return file;
}

TEST(MenuConfigFile, DecodesEveryField) {
  const MenuConfig config = decode_config(sample_file());
  EXPECT_EQ(config.command_text(), "C:\\GAMES\\TETRIS.EXE");
  // C8h is 200, which as a signed byte is 200 - 256 = -56.
  EXPECT_EQ(config.blank_delay, -56);
  EXPECT_TRUE(config.double_click_on());
  EXPECT_FALSE(config.slide_on());
  EXPECT_EQ(config.menu_direction, 1);
}

TEST(MenuConfigFile, WritesBackTheBytesItRead) {
  const std::vector<uint8_t> file = sample_file();
  const auto written = encode_config(decode_config(file));
  EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), file);
}

TEST(MenuConfigFile, ShortFileReadsFFhForEveryMissingByte) {
  const std::vector<uint8_t> full = sample_file();
  // The cuts fall before the command, inside it, right after it, after the delay, and before the
  // direction byte.
  for (std::size_t length : {0u, 10u, 45u, 46u, 48u}) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> expected(full.begin(), full.begin() + static_cast<long>(length));
    expected.resize(kConfigFileSize, 0xFF);
    const MenuConfig config = decode_config(std::span(full).first(length));
    const auto written = encode_config(config);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), expected);
    // The direction is widened without a sign, giving 255, while the same byte in blank_delay
    // reads as -1.
    EXPECT_EQ(config.menu_direction, 0xFF);
  }
  const MenuConfig empty = decode_config({});
  EXPECT_EQ(empty.blank_delay, -1);
  EXPECT_FALSE(empty.double_click_on());
  EXPECT_EQ(empty.command_text(), std::string(45, '\xFF'));
}

TEST(MenuConfigFlags, OnlyByteOneSwitchesAFlagOn) {
  MenuConfig config;
  for (uint8_t value : {0, 1, 2, 0xFF}) {
    config.double_click = value;
    config.slide = value;
    EXPECT_EQ(config.double_click_on(), value == 1) << int{value};
    EXPECT_EQ(config.slide_on(), value == 1) << int{value};
  }
}

TEST(MenuConfigCommand, FieldWithoutTerminatorIsTakenWhole) {
  std::vector<uint8_t> file(kConfigFileSize, 'x');
  EXPECT_EQ(decode_config(file).command_text(), std::string(45, 'x'));
}

TEST(MenuConfigCommand, SettingKeepsTheTerminatorInsideTheField) {
  MenuConfig config;
  // The 45 bytes less the terminator leave 44 characters, one fewer than a file without a
  // terminator can deliver.
  config.set_command(std::string(60, 'p'));
  EXPECT_EQ(config.command_text(), std::string(44, 'p'));
  EXPECT_EQ(config.command[44], '\0');
}

TEST(MenuConfigDirection, IsWrittenAsItsLowByte) {
  MenuConfig config;
  // Too large for its one byte in the file; the upper part is dropped, not clamped to FFh.
  config.menu_direction = 0x0101;
  EXPECT_EQ(encode_config(config)[48], 0x01);
}

}  // namespace
}  // namespace tq::formats
