/*
 * Checks the steps from a DOS attribute byte to the bytes that colour a terminal: a colour number
 * is reordered, an attribute is split into a Pen, and the step from one Pen to the next becomes an
 * SGR sequence. All three are compared with plain tables, so no terminal is involved.
 */
#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

namespace tq::platform::terminal {
namespace {

TEST(Colours, DosOrderBecomesTheTerminalsOrder) {
  // black blue green cyan red magenta brown grey -> red and blue swapped
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Colours 8-15 map like 0-7: 12 gives expected[4] = 1, so brightness is not in the result.
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(terminal_colour(dos), expected[dos & 7]) << dos;
}

TEST(Colours, AttributeFields) {
  EXPECT_EQ(pen_of_attr(0x1F), (Pen{15, 1, false}));
  EXPECT_EQ(pen_of_attr(0xCE), (Pen{14, 4, true})) << "bit 7 blinks, the background stays 0-7";
}

TEST(Colours, SgrCarriesOnlyTheFieldsThatChange) {
  struct Case {
    std::optional<Pen> from;
    Pen to;
    ColourMode mode;
    const char* bytes;
  };
  // Without a previous pen the sequence resets first and names both colours. Colour 12 is 4 plus
  // 8, so it becomes 91 in sixteen mode, but bold and 31 in bold_bright.
  const Case cases[] = {
      {std::nullopt, {7, 0, false}, ColourMode::sixteen, "\x1b[0;37;40m"},
      {std::nullopt, {14, 1, true}, ColourMode::sixteen, "\x1b[0;93;44;5m"},
      {Pen{7, 0, false}, {7, 0, false}, ColourMode::sixteen, ""},
      {Pen{7, 0, false}, {1, 0, false}, ColourMode::sixteen, "\x1b[34m"},
      {Pen{7, 0, false}, {12, 0, false}, ColourMode::sixteen, "\x1b[91m"},
      {Pen{7, 0, false}, {7, 4, false}, ColourMode::sixteen, "\x1b[41m"},
      {Pen{7, 0, false}, {7, 0, true}, ColourMode::sixteen, "\x1b[5m"},
      {Pen{7, 0, true}, {7, 0, false}, ColourMode::sixteen, "\x1b[25m"},
      {Pen{15, 1, false}, {4, 7, true}, ColourMode::sixteen, "\x1b[31;47;5m"},
      {std::nullopt, {9, 0, false}, ColourMode::bold_bright, "\x1b[0;1;34;40m"},
      {Pen{9, 0, false}, {1, 0, false}, ColourMode::bold_bright, "\x1b[22m"},
      {Pen{1, 0, false}, {12, 0, false}, ColourMode::bold_bright, "\x1b[1;31m"},
      {Pen{12, 0, false}, {14, 0, false}, ColourMode::bold_bright, "\x1b[33m"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_sgr(out, c.from, c.to, c.mode);
    EXPECT_EQ(out, c.bytes) << "to fg " << int(c.to.fg) << " bg " << int(c.to.bg);
  }
}

}  // namespace
}  // namespace tq::platform::terminal
