/*
 * Turns the bytes of a PSF 1 or PSF 2 font into glyph rows and answers whether one pixel of a
 * character is set. Bytes read through zlib go to parse_psf, which tells the formats apart by
 * their magic numbers, checks the sizes before it copies, and has one of the table readers fill
 * the Unicode map. Pixel lookups then go through glyph_of, which uses that map unless it is empty.
 */
#include "tools/screenshots/bitmap_font.h"

#include <zlib.h>

#include <cstdio>

#include "platform/cp437.h"

namespace tq::tools {

namespace {

// Little-endian; the caller makes sure that four bytes are there. The top byte is widened first
// because a shift by 24 as int could reach the sign bit.
uint32_t u32(std::span<const uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// PSF 2's table: per glyph, UTF-8 characters, sequences after 0xFE, ended
// by 0xFF. Only single characters are taken.
void read_psf2_table(std::span<const uint8_t> table, size_t glyphs, BitmapFont& font) {
  size_t glyph = 0;
  bool in_sequence = false;
  for (size_t i = 0; i < table.size() && glyph < glyphs;) {
    const uint8_t b = table[i];
    if (b == 0xFF) {
      ++glyph;
      in_sequence = false;
      ++i;
      continue;
    }
    if (b == 0xFE) {
      in_sequence = true;
      ++i;
      continue;
    }
    const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    // The mask keeps the lead byte's payload bits. For E2 94 80 the length is 3 and the mask 0x0F,
    // so cp goes 0x2, 0x94, 0x2500.
    char32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length && i + k < table.size(); ++k) cp = (cp << 6) | (table[i + k] & 0x3F);
    // emplace keeps the first entry, so a character listed under two glyphs stays with the lower
    // one.
    if (!in_sequence) font.unicode.emplace(cp, glyph);
    i += static_cast<size_t>(length);
  }
}

// PSF 1's table: 16-bit characters per glyph, 0xFFFE before sequences,
// 0xFFFF ending a glyph's list.
void read_psf1_table(std::span<const uint8_t> table, size_t glyphs, BitmapFont& font) {
  size_t glyph = 0;
  bool in_sequence = false;
  for (size_t i = 0; i + 1 < table.size() && glyph < glyphs; i += 2) {
    const char32_t u = table[i] | (table[i + 1] << 8);
    if (u == 0xFFFF) {
      ++glyph;
      in_sequence = false;
    } else if (u == 0xFFFE) {
      in_sequence = true;
    } else if (!in_sequence) {
      font.unicode.emplace(u, glyph);
    }
  }
}

}  // namespace

std::optional<BitmapFont> parse_psf(std::span<const uint8_t> bytes) {
  BitmapFont font;
  if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
    const uint8_t mode = bytes[2];
    font.height = bytes[3];
    const size_t count = (mode & 0x01) ? 512 : 256;
    const size_t size = count * font.height;
    // A height of zero would make glyph_count() divide by zero.
    if (font.height == 0 || bytes.size() < 4 + size) return std::nullopt;
    font.glyphs.assign(bytes.begin() + 4, bytes.begin() + 4 + static_cast<long>(size));
    if (mode & 0x02) read_psf1_table(bytes.subspan(4 + size), count, font);
    return font;
  }
  if (bytes.size() >= 32 && u32(bytes, 0) == 0x864AB572) {
    const uint32_t header = u32(bytes, 8), flags = u32(bytes, 12), count = u32(bytes, 16);
    const uint32_t per_glyph = u32(bytes, 20);
    font.height = static_cast<int>(u32(bytes, 24));
    font.width = static_cast<int>(u32(bytes, 28));
    font.row_bytes = (font.width + 7) / 8;
    // Sizes above the int range turn negative in the casts and fail here. per_glyph must match
    // because pixel() finds rows from height and row_bytes alone.
    if (font.height <= 0 || font.width <= 0 || font.width > 32 ||
        per_glyph != static_cast<uint32_t>(font.height * font.row_bytes) ||
        bytes.size() < header + static_cast<size_t>(count) * per_glyph)
      return std::nullopt;
    const size_t size = static_cast<size_t>(count) * per_glyph;
    font.glyphs.assign(bytes.begin() + header, bytes.begin() + header + static_cast<long>(size));
    if (flags & 0x01) read_psf2_table(bytes.subspan(header + size), count, font);
    return font;
  }
  return std::nullopt;
}

std::optional<BitmapFont> load_psf_file(const std::string& path) {
  // gzread passes a file that is not compressed through as it is.
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) {
    std::fprintf(stderr, "cannot open the font %s\n", path.c_str());
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  // gzread gives 0 at the end and a negative value on an error; both end the loop, and parse_psf
  // judges what was read.
  for (int got; (got = gzread(in, buffer, sizeof buffer)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + got);
  gzclose(in);
  auto font = parse_psf(bytes);
  if (!font) std::fprintf(stderr, "%s is not a PSF console font\n", path.c_str());
  return font;
}

size_t BitmapFont::glyph_of(uint8_t ch) const {
  if (!unicode.empty()) {
    const auto it = unicode.find(platform::cp437_to_unicode(ch));
    if (it != unicode.end()) return it->second;
    const auto blank = unicode.find(U' ');
    return blank != unicode.end() ? blank->second : 0;
  }
  return ch < glyph_count() ? ch : 0;
}

bool BitmapFont::pixel(uint8_t ch, int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= height) return false;
  // In an 8x16 font, row 3 of glyph 65 is byte 65 * 16 + 3 = 1043. The leftmost pixel is the top
  // bit, so x = 9 tests 0x40 of the row's second byte.
  const size_t at = (glyph_of(ch) * static_cast<size_t>(height) + static_cast<size_t>(y)) * row_bytes +
                    static_cast<size_t>(x / 8);
  return at < glyphs.size() && (glyphs[at] & (0x80 >> (x % 8)));
}

}  // namespace tq::tools
