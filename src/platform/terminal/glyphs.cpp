#include "platform/terminal/glyphs.h"

#include <cstdlib>

#include "platform/cp437.h"

namespace tq::platform::terminal {
namespace {

// The nearest ASCII of 00h-1Fh, 7Fh and 80h-FFh (20h-7Eh are ASCII).
constexpr std::string_view kLowAscii = " oo****.ooooodd*><|!PS_|^v><L-^v";
constexpr std::string_view kHighAscii =
    "^"                  // 7F
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--%%!<>"   // A0
    ".:#|++++++|+++++"   // B0
    "++++-++++++++-++"   // C0
    "+++++++++++#_###"   // D0
    "aBGpSsutFOOd8fen"   // E0
    "=+><||/~o..vn2# ";  // F0
static_assert(kLowAscii.size() == 32 && kHighAscii.size() == 129);

// The VT100 line-drawing name of the frame characters B3h-DAh, by the
// directions each one joins (double lines drawn single).
constexpr std::string_view kFrameNames = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
static_assert(kFrameNames.size() == 0xDA - 0xB3 + 1);

// Further characters the line-drawing set has.
struct NamedGlyph {
  uint8_t ch;
  char name;
};
constexpr NamedGlyph kOtherNames[] = {
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},  // the shades: the checker board
    {0xDB, '0'}, {0xFE, '0'},               // solid blocks
    {0x04, '`'},                            // diamond
    {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'},
    {0x9C, '}'}, {0x07, '~'}, {0xF9, '~'}, {0xFA, '~'},  // bullets
    {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','},  // arrows
};

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

char nearest_ascii(uint8_t ch) {
  if (ch < 0x20) return kLowAscii[ch];
  if (ch < 0x7F) return static_cast<char>(ch);
  return kHighAscii[ch - 0x7F];
}

GlyphSet utf8_glyphs() {
  GlyphSet set;
  for (int ch = 0; ch < 256; ++ch) set.glyphs[ch].bytes = cp437_to_utf8(static_cast<uint8_t>(ch));
  return set;
}

GlyphSet ascii_glyphs(std::string_view acsc, std::string_view enter, std::string_view leave,
                      std::string_view enable) {
  GlyphSet set;
  for (int ch = 0; ch < 256; ++ch)
    set.glyphs[ch].bytes = std::string(1, nearest_ascii(static_cast<uint8_t>(ch)));
  if (enter.empty() || leave.empty()) return set;
  // acsc: pairs of a VT100 name and the character that draws it.
  auto drawn_by = [acsc](char name) -> char {
    for (size_t i = 0; i + 1 < acsc.size(); i += 2)
      if (acsc[i] == name) return acsc[i + 1];
    return 0;
  };
  bool used = false;
  auto name = [&](uint8_t ch, char vt100) {
    const char c = drawn_by(vt100);
    if (c <= 0x20 || c >= 0x7F) return;
    set.glyphs[ch] = Glyph{std::string(1, c), true};
    used = true;
  };
  for (size_t i = 0; i < kFrameNames.size(); ++i)
    name(static_cast<uint8_t>(0xB3 + i), kFrameNames[i]);
  for (const auto& g : kOtherNames) name(g.ch, g.name);
  if (used) {
    set.enable_line_drawing = enable;
    set.enter_line_drawing = enter;
    set.leave_line_drawing = leave;
  }
  return set;
}

bool locale_is_utf8(std::string_view locale) {
  const size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string codeset;
  for (char c : locale.substr(dot + 1)) {
    if (c == '@') break;
    if (c != '-' && c != '_') codeset += lower(c);
  }
  return codeset == "utf8";
}

bool environment_is_utf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && v[0] != '\0') return locale_is_utf8(v);
  }
  return false;
}

}  // namespace tq::platform::terminal
