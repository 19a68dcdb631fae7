// The menu screen: background, shadow, box, frame, titles, separator, product
// title, credit line and legend, drawn afresh from the program state; and the
// highlight over a title.
#include <array>
#include <string_view>

#include "common/menu_highlight.h"
#include "menu/menu_program.h"

namespace tq::menu {

namespace {

struct Rect {
  int left, top, right, bottom;
};

constexpr Rect kMenuBox{5, 4, 75, 21};
// The shadow lies two columns right of the box and one row below it.
constexpr Rect kShadow{7, 5, 77, 22};
constexpr int kSeparatorRow = 16;
// The fields of the boxes over the menu: bright white on red.
constexpr uint8_t kInputFieldColor = 0x4F;

// The ends of the separator line by border type, so that it meets the frame.
// A border type without a frame gets the plain line.
struct SeparatorEnds {
  uint8_t left, right;
};
constexpr std::array<SeparatorEnds, 3> kSeparatorEnds{{
    {0xC4, 0xC4},  // 0: no frame
    {0xC3, 0xB4},  // 1: single line
    {0xC7, 0xB6},  // 2: double line, met by a single-line separator
}};

SeparatorEnds separator_ends(int border_type) {
  if (border_type < 0 || border_type >= static_cast<int>(kSeparatorEnds.size()))
    return kSeparatorEnds[0];
  return kSeparatorEnds[static_cast<size_t>(border_type)];
}

struct PlacedText {
  int x, y;
  std::string_view text;
};

constexpr std::array<PlacedText, 8> kFixedTexts{{
    {26, 17, "   TQ MENU Version 2.50 "},
    {26, 18, " Hard Disk Program Menu "},  // the credit line, 24 characters
    {6, 18, "F1=Run SETUP"},
    {6, 19, "F2=Documentation"},
    {6, 20, "F3=Special Program"},
    {55, 18, "F4=Blank Screen"},
    {55, 19, "SPACE=Run w/Command"},
    {55, 20, "F10=Exit to DOS"},
}};

}  // namespace

void MenuProgram::show_menu_screen() {
  draw_menu_screen();
  main_loop();
}

void MenuProgram::draw_menu_screen() {
  auto& con = machine_->console;
  state_.exit_hint_countdown = 0;
  screen_.flush_keys();
  state_.launch = {};
  state_.command_options.clear();
  if (screen_.mouse_present()) {
    wait_for_left_release();
    screen_.mouse_hide();
  }
  screen_.clear_screen(0x07);
  screen_.cursor_off();

  const formats::ColorSet& set = state_.active_colors();
  screen_.texture_fill(set.background_type, set.background_color_1, set.background_color_2,
                       set.texture_1, set.texture_2);
  for (int y = kShadow.top; y <= kShadow.bottom; ++y)
    for (int x = kShadow.left; x <= kShadow.right; ++x)
      if (x > kMenuBox.right || y > kMenuBox.bottom) screen_.put_attr(x, y, set.shadow_color);
  // Blank cells hold character 0, so that the main loop can tell an empty
  // grid position from a title by its first cell.
  screen_.blank_area(kMenuBox.left, kMenuBox.top, kMenuBox.right, kMenuBox.bottom, set.menu_color);
  screen_.draw_frame(kMenuBox.left, kMenuBox.top, kMenuBox.right, kMenuBox.bottom, set.border_color,
                     set.border_type);

  if (!state_.in_submenu) read_main_menu();
  set_special_slot();

  for (int slot = 0; slot < formats::kGridSlots; ++slot) {
    const auto p = slot_position(slot, state_.config.menu_direction);
    if (!p) break;
    // All 17 bytes go into the cells as they are, zeros too, so every cell
    // of the position gets the colour; a control byte in a damaged file shows
    // as its glyph instead of moving the cursor.
    const uint8_t color = title_color(slot);
    int x = p->x;
    for (char c : state_.table[static_cast<size_t>(slot)].title) {
      screen_.put_char(x, p->y, static_cast<uint8_t>(c));
      screen_.put_attr(x++, p->y, color);
    }
  }

  for (int x = kMenuBox.left; x <= kMenuBox.right; ++x) {
    screen_.put_attr(x, kSeparatorRow, set.border_color);
    screen_.put_char(x, kSeparatorRow, 0xC4);
  }
  const SeparatorEnds ends = separator_ends(set.border_type);
  screen_.put_char(kMenuBox.left, kSeparatorRow, ends.left);
  screen_.put_char(kMenuBox.right, kSeparatorRow, ends.right);

  con.set_text_attr(set.menu_color);
  for (const PlacedText& t : kFixedTexts) {
    con.gotoxy(t.x, t.y);
    con.write(t.text);
  }
}

std::optional<int> MenuProgram::slot_at(GridPosition p) const {
  return grid_slot(p, state_.config.menu_direction);
}

uint8_t MenuProgram::title_color(int slot) const {
  if (state_.in_submenu) return state_.colors.sub.menu_color;
  if (state_.table[static_cast<size_t>(slot)].command[0] == '*')
    return state_.colors.submenu_entry_color;
  return state_.colors.main.menu_color;
}

void MenuProgram::highlight_on(GridPosition p) {
  const uint8_t color =
      common::menu_highlight_color(machine_->video.display(), state_.colors, state_.in_submenu);
  for (int x = p.x; x < p.x + kTitleCells; ++x) screen_.put_attr(x, p.y, color);
}

void MenuProgram::highlight_off(GridPosition p) {
  const auto slot = slot_at(p);
  const uint8_t color = slot ? title_color(*slot) : state_.active_colors().menu_color;
  for (int x = p.x; x < p.x + kTitleCells; ++x) screen_.put_attr(x, p.y, color);
}

void MenuProgram::open_input_field(int x, int y, int length) {
  for (int cell = x; cell < x + length; ++cell) screen_.put_attr(cell, y, kInputFieldColor);
  machine_->console.set_text_attr(kInputFieldColor);
  machine_->console.gotoxy(x, y);
}

}  // namespace tq::menu
