/*
 * Checks what each of the 256 screen bytes becomes on a terminal limited to ASCII, and which
 * locale names count as UTF-8. A Glyph holds the bytes to send and whether they belong to the
 * line-drawing set, which the terminal must be switched into first.
 */
#include "platform/terminal/glyphs.h"

#include <gtest/gtest.h>

namespace tq::platform::terminal {
namespace {

// Read in pairs: the standard name of a shape, then the byte that draws it. Here both are the
// same. No pair starts with 0, the solid block, so 0xDB falls back to '#'.
constexpr std::string_view kXtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

TEST(Glyphs, AsciiGlyphsNeverLeaveAscii) {
  for (const GlyphSet& set :
       {ascii_glyphs(kXtermAcsc, "\x1b(0", "\x1b(B", ""), ascii_glyphs("", "", "", "")}) {
    for (int ch = 0; ch < 256; ++ch) {
      const Glyph& g = set[static_cast<uint8_t>(ch)];
      ASSERT_EQ(g.bytes.size(), 1u) << ch;
      // Control codes and 0x7F must be replaced too: sent as they are, they could move the cursor
      // and shift the rest of the row.
      EXPECT_TRUE(g.bytes[0] >= 0x20 && g.bytes[0] < 0x7F) << ch;
    }
  }
}

TEST(Glyphs, FramesUseTheTerminalsLineDrawingWhereItHasIt) {
  const GlyphSet set = ascii_glyphs(kXtermAcsc, "\x1b(0", "\x1b(B", "");
  struct Case {
    uint8_t ch;
    char bytes;
    bool line_drawing;
  };
  for (const Case& c :
       {Case{0xC4, 'q', true}, Case{0xCD, 'q', true}, Case{0xB3, 'x', true}, Case{0xC9, 'l', true},
        Case{0xBB, 'k', true}, Case{0xC8, 'm', true}, Case{0xD9, 'j', true}, Case{0xC3, 't', true},
        Case{0xB6, 'u', true}, Case{0xCB, 'w', true}, Case{0xC1, 'v', true}, Case{0xD7, 'n', true},
        Case{0xB1, 'a', true}, Case{0xDB, '#', false},  // xterm has no block
        Case{0x82, 'e', false}, Case{'Z', 'Z', false}}) {
    EXPECT_EQ(set[c.ch], (Glyph{std::string(1, c.bytes), c.line_drawing})) << int(c.ch);
  }
  // Without the sequences to enter the set, frames are ASCII.
  const GlyphSet plain = ascii_glyphs(kXtermAcsc, "", "", "");
  EXPECT_EQ(plain[0xC9], (Glyph{"+", false}));
  EXPECT_EQ(plain[0xCD], (Glyph{"-", false}));
  EXPECT_EQ(plain[0xBA], (Glyph{"|", false}));
  EXPECT_TRUE(plain.enter_line_drawing.empty());
}

TEST(Glyphs, WhichLocalesWriteUtf8) {
  struct Case {
    const char* locale;
    bool utf8;
  };
  for (const Case& c :
       {Case{"C.UTF-8", true}, Case{"en_US.utf8", true}, Case{"de_DE.UTF-8@euro", true},
        Case{"C", false}, Case{"POSIX", false}, Case{"en_US.ISO-8859-1", false}, Case{"", false}}) {
    EXPECT_EQ(locale_is_utf8(c.locale), c.utf8) << c.locale;
  }
}

}  // namespace
}  // namespace tq::platform::terminal
