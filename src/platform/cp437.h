// Code page 437, the PC's character set, as Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace tq::platform {

// The glyph of a character byte. 0 shows blank, as on the PC screen.
char32_t cp437_to_unicode(uint8_t ch);
// UTF-8 of that glyph.
std::string cp437_to_utf8(uint8_t ch);
// Appends the UTF-8 form of a code point of the Basic Multilingual Plane.
void append_utf8(std::string& out, char32_t cp);
// The byte whose glyph is `cp`, if any (ASCII maps to itself; 0 for none).
uint8_t unicode_to_cp437(char32_t cp);

}  // namespace tq::platform
