// How the character bytes of the screen (code page 437) reach the terminal.
//
// In a UTF-8 locale every byte is its Unicode glyph. In any other locale no
// byte above 7Fh may go out: the frames and shades use the terminal's own
// line-drawing set (terminfo acsc, entered with smacs and left with rmacs),
// and every other glyph its nearest ASCII character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq::platform::terminal {

struct Glyph {
  std::string bytes;          // what goes out for the character
  bool line_drawing = false;  // in the terminal's line-drawing set
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

struct GlyphSet {
  std::array<Glyph, 256> glyphs;
  // The sequences of the line-drawing set; empty when no glyph uses it.
  std::string enable_line_drawing;  // enacs: once, before the set is used
  std::string enter_line_drawing;   // smacs
  std::string leave_line_drawing;   // rmacs

  const Glyph& operator[](uint8_t ch) const { return glyphs[ch]; }
};

// Every byte as the UTF-8 of its glyph.
GlyphSet utf8_glyphs();

// ASCII only. `acsc` is the terminal's pairs of VT100 line-drawing names and
// the characters that draw them; a name the terminal lacks, or empty enter
// and leave sequences, leave the plain ASCII stand-in.
GlyphSet ascii_glyphs(std::string_view acsc, std::string_view enter, std::string_view leave,
                      std::string_view enable);

// The nearest ASCII character of a code page 437 byte.
char nearest_ascii(uint8_t ch);

// Whether a locale (the value of LC_ALL, LC_CTYPE or LANG, whichever is set
// first) writes UTF-8.
bool locale_is_utf8(std::string_view locale);
// The same for this process's environment.
bool environment_is_utf8();

}  // namespace tq::platform::terminal
