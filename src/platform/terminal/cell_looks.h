// What a person sees of a cell, and the ways a pen can draw it.
//
// A full block in colour X and a blank on background X are one picture: a
// solid cell of colour X. The renderer keeps what each cell looks like and
// spells a solid cell either way, whichever the pen it holds allows, so the
// textures of the backgrounds need no colour change before every cell; the
// blank spelling also leaves none of the hairline gaps that many fonts draw
// between block glyphs. Where no block glyph can go out (a locale that is not
// UTF-8 draws the block from the line-drawing set, or as an ASCII stand-in)
// the blank on its colour is the only faithful spelling.
//
// On a terminal without colours nothing is solid: a cell looks as its
// attribute's reverse, bold and underline say.
#pragma once

#include "platform/terminal/colours.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/screen_image.h"

namespace tq::platform::terminal {

class CellLooks {
 public:
  CellLooks(ColourMode mode, GlyphSet glyphs);

  const GlyphSet& glyphs() const { return glyphs_; }

  // What `cell` looks like: a solid cell as solid_look(its colour 0-15),
  // any other with its blanks of every kind as 20h. Equal looks are the same
  // picture.
  Cell look(Cell cell) const;
  // A solid look is a character 00h no other look has (blanks are 20h),
  // with bit 7 set to keep it apart from the unknown cell {0, 0}.
  static constexpr Cell solid_look(int colour) {
    return Cell{0, static_cast<uint8_t>(0x80 | (colour & 0x0F))};
  }
  static bool solid(Cell look) { return look.ch == 0 && (look.attr & 0x80) != 0; }
  static int solid_colour(Cell look) { return look.attr & 0x0F; }

  // The glyph that draws `look` with `pen`; null when the pen cannot.
  const Glyph* spelling(Cell look, const Pen& pen) const;

  // Whether a solid colour can be drawn as a full block in that foreground,
  // or as a blank on that background (backgrounds 8-15 only where the
  // terminal has sixteen colours).
  bool block_drawable() const { return block_; }
  bool background_drawable(int colour) const {
    return mode_ != ColourMode::mono && (colour < 8 || mode_ == ColourMode::sixteen);
  }

 private:
  ColourMode mode_;
  GlyphSet glyphs_;
  bool block_;
};

}  // namespace tq::platform::terminal
