// The menu's highlight bar against the titles it passes over, for every
// pair of colours a user can choose: on a terminal without colours, as a
// terminal shows what the renderer sends, the bar never looks like a title of
// another colour; in colour it is the set's highlight colour itself.
#include "common/menu_highlight.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/terminal/renderer.h"
#include "vterm_screen.h"

namespace tq::common {
namespace {

using platform::Display;
using platform::terminal::Cell;
using platform::terminal::ColourMode;
using platform::terminal::Renderer;
using platform::terminal::RendererOptions;
using platform::terminal::ScreenImage;

struct Case {
  formats::MenuColors colors;
  bool submenu;
  uint8_t highlight() const { return (submenu ? colors.sub : colors.main).highlight_color; }
  uint8_t menu() const { return (submenu ? colors.sub : colors.main).menu_color; }
  // The colours of the titles the bar passes over.
  std::vector<uint8_t> titles() const {
    if (submenu) return {menu()};
    return {menu(), colors.submenu_entry_color};
  }
};

// Every highlight with every menu colour, in a submenu and in the main menu
// (its submenu entries as built in), and with every submenu-entry colour.
std::vector<Case> every_pair() {
  std::vector<Case> cases;
  for (int h = 0; h < 256; ++h) {
    for (int other = 0; other < 256; ++other) {
      Case sub{formats::kBuiltinColors, true};
      sub.colors.sub.highlight_color = static_cast<uint8_t>(h);
      sub.colors.sub.menu_color = static_cast<uint8_t>(other);
      Case main{formats::kBuiltinColors, false};
      main.colors.main.highlight_color = static_cast<uint8_t>(h);
      main.colors.main.menu_color = static_cast<uint8_t>(other);
      Case entries{formats::kBuiltinColors, false};
      entries.colors.main.highlight_color = static_cast<uint8_t>(h);
      entries.colors.submenu_entry_color = static_cast<uint8_t>(other);
      cases.insert(cases.end(), {sub, main, entries});
    }
  }
  return cases;
}

TEST(MenuHighlight, OnATerminalWithoutColoursTheBarNeverLooksLikeATitle) {
  // Each case takes three cells of a row: the bar, then a title in each
  // title colour.
  constexpr int kCellsEach = 3, kPerRow = 80 / kCellsEach;
  constexpr int kPerScreen = kPerRow * platform::kScreenRows;
  const std::vector<Case> cases = every_pair();
  Renderer renderer(RendererOptions{.colours = ColourMode::mono});
  testing::VtScreen vt(80, 25);
  auto look = [&](int x, int y) {
    const testing::VtCell c = vt.cell(x, y);
    return std::tuple(c.reverse, c.bold, c.underline, c.blink);
  };
  int alike = 0;
  for (size_t first = 0; first < cases.size(); first += kPerScreen) {
    ScreenImage image;
    image.cells.fill(Cell{' ', 0x07});
    const size_t end = std::min(cases.size(), first + kPerScreen);
    auto place = [&](size_t i) {
      const int k = static_cast<int>(i - first);
      return std::pair{k % kPerRow * kCellsEach + 1, k / kPerRow + 1};
    };
    for (size_t i = first; i < end; ++i) {
      const Case& c = cases[i];
      const auto [x, y] = place(i);
      image.at(x, y) = Cell{'H', menu_highlight_color(Display::monochrome, c.colors, c.submenu)};
      const std::vector<uint8_t> titles = c.titles();
      for (size_t t = 0; t < titles.size(); ++t)
        image.at(x + 1 + static_cast<int>(t), y) = Cell{'T', titles[t]};
    }
    vt.feed(renderer.frame(image));
    for (size_t i = first; i < end; ++i) {
      const Case& c = cases[i];
      const auto [x, y] = place(i);
      const std::vector<uint8_t> titles = c.titles();
      for (size_t t = 0; t < titles.size(); ++t) {
        // A title of the highlight's own colour looks like it in colour too.
        if (titles[t] == c.highlight() || look(x, y) != look(x + 1 + static_cast<int>(t), y))
          continue;
        if (++alike <= 5) {
          ADD_FAILURE() << "highlight " << std::hex << int{c.highlight()} << " looks like title "
                        << int{titles[t]} << (c.submenu ? " in a submenu" : " in the main menu");
        }
      }
    }
  }
  EXPECT_EQ(alike, 0);
}

TEST(MenuHighlight, InColourTheBarIsTheHighlightColourItself) {
  for (const Case& c : every_pair()) {
    ASSERT_EQ(menu_highlight_color(Display::colour, c.colors, c.submenu), c.highlight())
        << std::hex << int{c.highlight()} << " over " << int{c.menu()};
  }
}

// Where the highlight already looks apart, it stays as chosen; where it
// does not, reverse video turns over first.
TEST(MenuHighlight, OnATerminalWithoutColoursABarThatStandsApartKeepsItsColour) {
  struct Pair {
    uint8_t highlight, menu, shown;
  };
  for (const Pair& p : {Pair{0x4F, 0x1F, 0x4F}, Pair{0x1E, 0x1F, 0x7E}, Pair{0x7F, 0x4F, 0x1F},
                        Pair{0x1F, 0x1F, 0x1F}}) {
    formats::MenuColors colors = formats::kBuiltinColors;
    colors.sub.highlight_color = p.highlight;
    colors.sub.menu_color = p.menu;
    EXPECT_EQ(menu_highlight_color(Display::monochrome, colors, true), p.shown)
        << std::hex << int{p.highlight} << " over " << int{p.menu};
  }
}

}  // namespace
}  // namespace tq::common
