/*
 * Reduces cells to looks and finds the glyph that draws a look with a given pen. look makes a cell
 * solid only where some pen lets spelling draw it.
 */
#include "platform/terminal/cell_looks.h"

#include <utility>

namespace tq::platform::terminal {
namespace {

constexpr uint8_t kFullBlock = 0xDB;
constexpr std::string_view kFullBlockUtf8 = "\xE2\x96\x88";

}  // namespace

// block_ reads the member, as the parameter has been moved from by then, so glyphs_ must stay
// declared before block_.
CellLooks::CellLooks(ColourMode mode, GlyphSet glyphs)
    : mode_(mode),
      glyphs_(std::move(glyphs)),
      block_(mode != ColourMode::mono && glyphs_[kFullBlock].bytes == kFullBlockUtf8) {}

Cell CellLooks::look(Cell cell) const {
  const Glyph& g = glyphs_[cell.ch];
  const bool blank = g.bytes == " ";
  if (blank) cell.ch = ' ';
  const Pen pen = pen_of_attr(cell.attr);
  // A blink shows in the foreground only; a blinking cell keeps its spelling.
  if (mode_ == ColourMode::mono || pen.blink) return cell;
  if (blank) return solid_look(pen.bg);
  // Foreground 12 with no block glyph and only eight backgrounds has no solid spelling, so that
  // cell keeps its own look.
  if (cell.ch == kFullBlock && (block_ || background_drawable(pen.fg))) return solid_look(pen.fg);
  return cell;
}

const Glyph* CellLooks::spelling(Cell look, const Pen& pen) const {
  if (solid(look)) {
    if (pen.blink) return nullptr;
    const int colour = solid_colour(look);
    // The blank is the shorter of the two.
    if (pen.bg == colour) return &glyphs_[' '];
    if (block_ && pen.fg == colour) return &glyphs_[kFullBlock];
    return nullptr;
  }
  const Pen want = pen_of_attr(look.attr);
  const bool same = mode_ == ColourMode::mono ? mono_style(want) == mono_style(pen) : want == pen;
  return same ? &glyphs_[look.ch] : nullptr;
}

}  // namespace tq::platform::terminal
