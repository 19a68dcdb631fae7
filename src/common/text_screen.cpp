/*
 * Draws and reads character cells through the machine's video and passes cursor, keyboard, mouse
 * and speaker requests to their devices. Three pieces of state link the calls: the current box,
 * set by open_box, narrowed by draw_frame in some variants and read by goto_in_box; the save
 * slots, filled by save_area and emptied by restore_area; and the mouse flag that mouse_reset
 * sets. Background patterns come from one rule table, shared by texture_number and texture_fill.
 */
#include "common/text_screen.h"

#include <algorithm>
#include <array>

namespace tq::common {

namespace {

using platform::kScreenColumns;
using platform::kScreenRows;

struct FrameChars {
  uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};

// Index 0 is style 1 (single line), index 1 style 2 (double line).
constexpr std::array<FrameChars, 2> kFrameStyles{{
    {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
    {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
}};

const FrameChars* frame_chars(int style) {
  if (style < 1 || style > static_cast<int>(kFrameStyles.size())) return nullptr;
  return &kFrameStyles[static_cast<size_t>(style - 1)];
}

// A background pattern: which number decides the cell, and what an odd and
// an even number paint. Each paint names texture 1 or 2 and colour 1 or 2.
enum class PatternKey { column, row, column_plus_row, column_pair_plus_row };

struct Paint {
  int texture;
  int colour;
};

struct TextureRule {
  PatternKey key;
  Paint odd;
  Paint even;
};

// Types 1 to 4; every type above 4 paints as type 4. Type 1 is the one that
// crosses textures and colours.
constexpr std::array<TextureRule, 4> kTextureRules{{
    {PatternKey::column, {2, 1}, {1, 2}},
    {PatternKey::column_plus_row, {1, 1}, {2, 2}},
    {PatternKey::row, {1, 1}, {2, 2}},
    {PatternKey::column_pair_plus_row, {2, 2}, {1, 1}},
}};

// With column_pair_plus_row, columns 1 and 2 share a number, as do 3 and 4, so the pattern runs
// two cells wide and shifts by a pair on the next row: columns 1 to 4 give 1, 1, 2, 2 in row 1 and
// 2, 2, 3, 3 in row 2.
int pattern_number(PatternKey key, int x, int y) {
  switch (key) {
    case PatternKey::column:
      return x;
    case PatternKey::row:
      return y;
    case PatternKey::column_plus_row:
      return x + y;
    case PatternKey::column_pair_plus_row:
      return (x - 1) / 2 + y;
  }
  return 0;
}

// Clamps instead of refusing, so type 0 would paint as type 1 here; texture_fill turns away types
// below 1 before it asks.
const TextureRule& texture_rule(int type) {
  const int n = std::clamp(type, 1, static_cast<int>(kTextureRules.size()));
  return kTextureRules[static_cast<size_t>(n - 1)];
}

const Paint& paint_of(const TextureRule& rule, int x, int y) {
  return pattern_number(rule.key, x, y) % 2 != 0 ? rule.odd : rule.even;
}

}  // namespace

int texture_number(int type, int x, int y) {
  return paint_of(texture_rule(type), x, y).texture;
}

TextScreen::TextScreen(platform::Machine& machine, const ToolkitVariant& variant)
    : machine_(&machine),
      variant_(variant),
      slots_(static_cast<size_t>(std::max(variant.save_slots, 0))) {}

void TextScreen::put_char(int x, int y, uint8_t ch) {
  machine_->video.set_char(x, y, ch);
}

void TextScreen::put_attr(int x, int y, uint8_t attr) {
  machine_->video.set_attr(x, y, attr);
}

uint8_t TextScreen::get_char(int x, int y) const {
  return machine_->video.char_at(x, y);
}

uint8_t TextScreen::get_attr(int x, int y) const {
  return machine_->video.attr_at(x, y);
}

void TextScreen::blank_area(int left, int top, int right, int bottom, uint8_t attr) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) machine_->video.set_cell(x, y, 0, attr);
}

void TextScreen::open_box(int left, int top, int right, int bottom, uint8_t attr) {
  blank_area(left, top, right, bottom, attr);
  box_ = {left, top, right, bottom, attr};
  machine_->console.set_text_attr(attr);
}

void TextScreen::draw_frame(int left, int top, int right, int bottom, uint8_t attr, int style) {
  const FrameChars* f = frame_chars(style);
  // An unknown style leaves before the narrowing below, so the current box stays as it was.
  if (!f) return;
  auto& video = machine_->video;
  for (int x = left + 1; x <= right - 1; ++x) {
    video.set_cell(x, top, f->horizontal, attr);
    video.set_cell(x, bottom, f->horizontal, attr);
  }
  for (int y = top + 1; y <= bottom - 1; ++y) {
    video.set_cell(left, y, f->vertical, attr);
    video.set_cell(right, y, f->vertical, attr);
  }
  video.set_cell(left, top, f->top_left, attr);
  video.set_cell(left, bottom, f->bottom_left, attr);
  video.set_cell(right, top, f->top_right, attr);
  video.set_cell(right, bottom, f->bottom_right, attr);
  // Frames add up: a box from column 10 to 30 becomes 11 to 29, and a second frame without
  // open_box in between makes it 12 to 28.
  if (variant_.frame_narrows_box) {
    // Text placed after a frame starts inside it, whatever the frame enclosed.
    ++box_.left;
    ++box_.top;
    --box_.right;
    --box_.bottom;
  }
}

void TextScreen::goto_in_box(int x, int y) {
  const bool menu_box = variant_.goto_origin == GotoOrigin::menu_box;
  const int screen_x = (menu_box ? 5 : box_.left) + x - 1;
  const int screen_y = (menu_box ? 4 : box_.top) + y - 1;
  auto& con = machine_->console;
  // gotoxy counts from the console's window, so the screen cell is converted back. With the box at
  // column 11, x = 3 is screen column 13; a window starting at column 5 is then given 9.
  con.gotoxy(screen_x - con.window_left() + 1, screen_y - con.window_top() + 1);
}

bool TextScreen::slot_in_use(int slot) const {
  return slot >= 0 && slot < static_cast<int>(slots_.size()) &&
         slots_[static_cast<size_t>(slot)].has_value();
}

void TextScreen::save_area(int left, int top, int right, int bottom, int slot) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
  auto& held = slots_[static_cast<size_t>(slot)];
  held.reset();
  SavedArea area{std::max(left, 1),
                 std::max(top, 1),
                 std::min(right, kScreenColumns),
                 std::min(bottom, kScreenRows),
                 {}};
  // An inverted or wholly off-screen rectangle would give a negative size. Held at 0, it copies no
  // cells, yet the slot still counts as in use.
  const int width = std::max(area.right - area.left + 1, 0);
  const int height = std::max(area.bottom - area.top + 1, 0);
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  // For 3 by 2 cells n is 6: attributes go to bytes 0 to 5, characters to 6 to 11.
  area.bytes.resize(2 * n);
  size_t i = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x, ++i) {
      area.bytes[i] = get_attr(x, y);
      area.bytes[n + i] = get_char(x, y);
    }
  }
  held = std::move(area);
}

void TextScreen::restore_area(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/, int slot) {
  if (!slot_in_use(slot)) return;
  auto& held = slots_[static_cast<size_t>(slot)];
  const SavedArea& area = *held;
  const size_t n = area.bytes.size() / 2;
  size_t i = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x, ++i) {
      put_attr(x, y, area.bytes[i]);
      put_char(x, y, area.bytes[n + i]);
    }
  }
  // This must come last, since `area` refers into the slot. Restoring the slot again does nothing
  // until the next save.
  held.reset();
}

void TextScreen::texture_fill(int type, uint8_t colour1, uint8_t colour2, uint8_t texture1,
                              uint8_t texture2) {
  if (type < 1) return;
  const TextureRule& rule = texture_rule(type);
  for (int y = 1; y <= kScreenRows; ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      // For type 1 an odd column takes texture 2 in colour 1, and an even column texture 1 in
      // colour 2.
      const Paint& p = paint_of(rule, x, y);
      machine_->video.set_cell(x, y, p.texture == 1 ? texture1 : texture2,
                               p.colour == 1 ? colour1 : colour2);
    }
  }
}

void TextScreen::clear_screen(uint8_t attr) {
  // A line count of 0 asks the BIOS scroll to blank the whole window instead of moving rows.
  machine_->video.scroll_up(1, 1, kScreenColumns, kScreenRows, 0, attr);
}

void TextScreen::reset_video_mode() {
  machine_->video.set_text_mode();
  machine_->console.text_mode_c80();
}

void TextScreen::cursor_off() {
  auto& video = machine_->video;
  // Bit 5 of the start line hides the cursor while the low five bits keep its shape: a start line
  // of 6 becomes 26h, and the 1Fh mask in cursor_on brings back 6.
  video.set_cursor_lines(static_cast<uint8_t>(video.cursor_start() | 0x20), video.cursor_end());
}

void TextScreen::cursor_on() {
  auto& video = machine_->video;
  video.set_cursor_lines(static_cast<uint8_t>(video.cursor_start() & 0x1F), video.cursor_end());
}

void TextScreen::scroll_window_up(int left, int top, int right, int bottom, int lines,
                                  uint8_t attr) {
  machine_->video.scroll_up(left, top, right, bottom, lines, attr);
}

void TextScreen::scroll_window_down(int left, int top, int right, int bottom, int lines,
                                    uint8_t attr) {
  machine_->video.scroll_down(left, top, right, bottom, lines, attr);
}

bool TextScreen::key_waiting() {
  return machine_->keyboard.key_waiting();
}

int TextScreen::read_key() {
  auto& kb = machine_->keyboard;
  const uint8_t c = kb.read_char();
  // A zero byte announces a key without a character, and the next read fetches its scan code: F1
  // arrives as 0 and 3Bh (59) and returns 315.
  if (c != 0) return c;
  return 256 + kb.read_char();
}

// Going through read_key removes both bytes of such a key together.
void TextScreen::flush_keys() {
  while (key_waiting()) read_key();
}

bool TextScreen::mouse_reset() {
  // A later reset that finds no driver switches the other mouse calls off again.
  mouse_present_ = machine_->mouse.reset();
  return mouse_present_;
}

void TextScreen::mouse_hide() {
  if (mouse_present_) machine_->mouse.hide();
}

void TextScreen::mouse_show() {
  if (mouse_present_) machine_->mouse.show();
}

int TextScreen::mouse_buttons() {
  if (!mouse_present_) return kNoButton;
  const uint8_t status = machine_->mouse.buttons();
  if (status == kLeftButton || status == kRightButton) return status;
  return kNoButton;
}

platform::MouseMotion TextScreen::mouse_motion() {
  if (!mouse_present_) return {};
  return machine_->mouse.motion();
}

CellPosition TextScreen::mouse_position() {
  if (!mouse_present_) return {};
  auto& mouse = machine_->mouse;
  // Pixels count from 0 and a cell is taken as 8 by 8, so pixels 0 to 7 are column 1 and pixel 632
  // is column 80.
  return {mouse.pixel_x() / 8 + 1, mouse.pixel_y() / 8 + 1};
}

void TextScreen::tone(int hz, int ms) {
  machine_->speaker.tone(hz, ms);
}

void TextScreen::delay(int ms) {
  machine_->speaker.delay(ms);
}

}  // namespace tq::common
