// A console bitmap font (PSF 1 or 2, as Debian's console fonts are), for
// drawing the screen's characters as the VGA adapter did.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tq::tools {

struct BitmapFont {
  int width = 8, height = 16;
  int row_bytes = 1;
  std::vector<uint8_t> glyphs;         // glyph k's rows at k * height * row_bytes
  std::map<char32_t, size_t> unicode;  // the font's own table, when it has one

  size_t glyph_count() const { return glyphs.size() / (static_cast<size_t>(height) * row_bytes); }
  // Whether pixel (x, y) of the glyph of code page 437 character `ch` is set.
  // Through the font's Unicode table when it has one, else by position.
  bool pixel(uint8_t ch, int x, int y) const;

 private:
  size_t glyph_of(uint8_t ch) const;
};

// A font from the bytes of a PSF file (not compressed); nothing when they
// are not one.
std::optional<BitmapFont> parse_psf(std::span<const uint8_t> bytes);
// A font from a .psf or .psf.gz file; nothing after a message on standard
// error.
std::optional<BitmapFont> load_psf_file(const std::string& path);

}  // namespace tq::tools
