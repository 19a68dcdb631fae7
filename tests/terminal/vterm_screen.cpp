/*
 * Feeds terminal output to libvterm and reads the resulting screen back. Bytes enter through
 * feed(), and libvterm calls back during parsing with property changes and bells, which land in
 * the object's own fields. Cells and the cursor position are not mirrored: each query asks
 * libvterm afresh. Callers count columns and rows from 1, libvterm from 0, so the queries convert.
 */
#include "vterm_screen.h"

#include <vterm.h>

#include "platform/cp437.h"

namespace tq::testing {
namespace {

int on_prop(VTermProp prop, VTermValue* value, void* user) {
  auto* screen = static_cast<VtScreen*>(user);
  // The value is a union, so the property decides which member may be read: these two carry a
  // boolean, the next two a number.
  if (prop == VTERM_PROP_CURSORVISIBLE || prop == VTERM_PROP_ALTSCREEN)
    screen->set_prop(prop, value->boolean);
  if (prop == VTERM_PROP_CURSORSHAPE || prop == VTERM_PROP_MOUSE)
    screen->set_prop(prop, value->number);
  return 1;
}

int on_bell(void* user) {
  static_cast<VtScreen*>(user)->ring();
  return 1;
}

// The entries are positional: on_prop and on_bell must stay in the fourth and fifth places.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, on_prop, on_bell, nullptr, nullptr, nullptr,
};

int palette_index(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -2;  // an RGB colour: nothing the host sends
}

}  // namespace

VtScreen::VtScreen(int columns, int rows)
    : vt_(vterm_new(rows, columns)), columns_(columns), rows_(rows) {
  vterm_set_utf8(vt_, 1);
  VTermScreen* screen = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen, &kCallbacks, this);
  // Without this libvterm has no second buffer for the alternate screen.
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
}

VtScreen::~VtScreen() {
  vterm_free(vt_);
}

void VtScreen::feed(std::string_view bytes) {
  // libvterm takes a character cut between two writes for two bad ones, as
  // no terminal does: the cut end waits for the rest.
  std::string whole = std::move(pending_);
  whole.append(bytes);
  pending_.clear();
  // Looks back at most three bytes for the last lead byte, as a character has at most four. For E2
  // 94 at the end, 94 is skipped and E2 wants 3 bytes with only 2 there, so both wait in pending_.
  for (size_t back = 1; back <= 3 && back <= whole.size(); ++back) {
    const auto c = static_cast<unsigned char>(whole[whole.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (length > back) {
      pending_ = whole.substr(whole.size() - back);
      whole.resize(whole.size() - back);
    }
    break;
  }
  vterm_input_write(vt_, whole.data(), whole.size());
  vterm_screen_flush_damage(vterm_obtain_screen(vt_));
}

void VtScreen::resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vt_, rows, columns);
}

void VtScreen::set_prop(int prop, int number) {
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
      cursor_visible_ = number != 0;
      break;
    case VTERM_PROP_ALTSCREEN:
      alt_screen_ = number != 0;
      break;
    case VTERM_PROP_CURSORSHAPE:
      cursor_shape_ = number;
      break;
    case VTERM_PROP_MOUSE:
      mouse_mode_ = number;
      break;
    default:
      break;
  }
}

VtCell VtScreen::cell(int column, int row) const {
  VTermScreenCell c{};
  VtCell out;
  if (!vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{row - 1, column - 1}, &c))
    return out;
  // libvterm marks an empty cell with 0; only the first code point is kept, combining marks are
  // dropped.
  out.ch = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
  out.fg = palette_index(c.fg, true);
  out.bg = palette_index(c.bg, false);
  // Bold on colour 3 reads as 11; a default (-1) or RGB (-2) foreground stays as it is.
  if (c.attrs.bold && out.fg >= 0 && out.fg < 8) out.fg += 8;
  out.blink = c.attrs.blink != 0;
  out.bold = c.attrs.bold != 0;
  out.underline = c.attrs.underline != 0;
  out.reverse = c.attrs.reverse != 0;
  return out;
}

std::string VtScreen::row_text(int row) const {
  std::string out;
  for (int column = 1; column <= columns_; ++column)
    platform::append_utf8(out, cell(column, row).ch);
  return out;
}

int VtScreen::cursor_column() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int VtScreen::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

}  // namespace tq::testing
