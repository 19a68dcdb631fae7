// A text document laid out for an 80-column screen: the bytes as read, cut
// into display lines that each fit one screen row once tabs are expanded.
//
// Pure: bytes in, lines out. Long lines wrap onto further display lines, so
// no text is lost off the right edge.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tq::read {

inline constexpr int kLineColumns = 80;
inline constexpr int kTabWidth = 8;

// One display line: a run of bytes of the document's text (line ends not
// included).
struct DisplayLine {
  size_t offset = 0;
  size_t length = 0;
};

struct Document {
  std::string text;  // as read in text mode: LF ends a line
  std::vector<DisplayLine> lines;
};

// Lays out `text`. A final LF does not start an empty last line; an empty
// text has no lines.
Document lay_out_document(std::string text);

// The 80 character bytes of display line `index`, tabs expanded to spaces and
// the rest of the row filled with spaces. Every other byte is kept as it is,
// to be shown as its code page 437 glyph. An index past the end gives a blank
// row.
std::array<uint8_t, kLineColumns> render_line(const Document& document, size_t index);

}  // namespace tq::read
