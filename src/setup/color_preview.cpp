#include "setup/color_preview.h"

#include <array>
#include <string_view>

#include "common/menu_highlight.h"

namespace tq::setup {

namespace {

constexpr int kFirstRow = 21, kLastRow = 25;
constexpr int kColumns = 80;

struct Rect {
  int left, top, right, bottom;
};
constexpr Rect kShadow{22, 23, 62, 25};
constexpr Rect kMenuBox{20, 22, 60, 24};

// A sample title and the colour it is drawn in.
enum class Sample { menu, highlight, submenu_entry };
struct SampleText {
  std::string_view text;
  Sample colour;
};
constexpr int kSampleRow = 23;
constexpr int kMainSampleColumn = 21;
constexpr std::array<SampleText, 3> kMainSamples{{
    {"  Normal ", Sample::menu},
    {" Highlight ", Sample::highlight},
    {" Submenu  ", Sample::submenu_entry},
}};
constexpr int kSubmenuSampleColumn = 25;
constexpr std::array<SampleText, 2> kSubmenuSamples{{
    {"   Normal   ", Sample::menu},
    {"     Highlight   ", Sample::highlight},
}};

// The highlight as the menu draws it on this display.
uint8_t colour_of(Sample s, const formats::MenuColors& colors, const formats::ColorSet& set,
                  platform::Display display, ColorMode mode) {
  switch (s) {
    case Sample::highlight:
      return common::menu_highlight_color(display, colors, mode == ColorMode::submenu);
    case Sample::submenu_entry:
      return colors.submenu_entry_color;
    case Sample::menu:
      break;
  }
  return set.menu_color;
}

// Which of the set's two kinds of cell (texture 1 in background colour 1,
// texture 2 in background colour 2) a cell gets. Types 2 and up follow the
// menu's own pattern; type 1 keeps each texture with its own colour, which
// the menu's stripes cross.
int kind_of_cell(int type, int x, int y) {
  if (type == 1) return x % 2 != 0 ? 2 : 1;
  return common::texture_number(type, x, y);
}

void fill_background(common::TextScreen& screen, const formats::ColorSet& set) {
  // Type 0 draws no pattern: the rows keep what they show.
  if (set.background_type == 0) return;
  auto& video = screen.machine().video;
  for (int y = kFirstRow; y <= kLastRow; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      if (kind_of_cell(set.background_type, x, y) == 1)
        video.set_cell(x, y, set.texture_1, set.background_color_1);
      else
        video.set_cell(x, y, set.texture_2, set.background_color_2);
    }
  }
}

}  // namespace

void draw_color_preview(common::TextScreen& screen, const formats::MenuColors& colors,
                        ColorMode mode) {
  const formats::ColorSet& set = mode == ColorMode::main ? colors.main : colors.sub;
  fill_background(screen, set);
  for (int y = kShadow.top; y <= kShadow.bottom; ++y)
    for (int x = kShadow.left; x <= kShadow.right; ++x) screen.put_attr(x, y, set.shadow_color);
  screen.blank_area(kMenuBox.left, kMenuBox.top, kMenuBox.right, kMenuBox.bottom, set.menu_color);
  screen.draw_frame(kMenuBox.left, kMenuBox.top, kMenuBox.right, kMenuBox.bottom, set.border_color,
                    set.border_type);

  auto& con = screen.console();
  const bool main = mode == ColorMode::main;
  con.gotoxy(main ? kMainSampleColumn : kSubmenuSampleColumn, kSampleRow);
  const std::span<const SampleText> samples =
      main ? std::span<const SampleText>(kMainSamples) : std::span<const SampleText>(kSubmenuSamples);
  for (const SampleText& s : samples) {
    con.set_text_attr(colour_of(s.colour, colors, set, screen.machine().video.display(), mode));
    con.write(s.text);
  }
}

}  // namespace tq::setup
