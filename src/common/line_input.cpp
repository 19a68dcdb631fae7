#include "common/line_input.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/keys.h"

namespace tq::common {

namespace key = platform::key;
using platform::CursorShape;

namespace {

char echo_of(char ch, bool masked) {
  if (!masked) return ch;
  return ch == ' ' ? ' ' : '*';
}

// Characters that the console would act on instead of showing. A typed
// control character is stored as it is and shown as its glyph, both where it
// is typed and when the field is redrawn.
bool console_acts_on(char ch) {
  return ch == '\a' || ch == '\b' || ch == '\n' || ch == '\r';
}

}  // namespace

LineInput::LineInput(TextScreen& screen, const LineInputVariant& variant)
    : screen_(&screen), variant_(variant) {}

std::string_view LineInput::text() const {
  return {buffer_.data(), ::strnlen(buffer_.data(), buffer_.size())};
}

void LineInput::set_text(std::string_view text) {
  buffer_.fill('\0');
  const size_t n = std::min(text.size(), buffer_.size() - 1);
  std::copy_n(text.begin(), n, buffer_.begin());
}

void LineInput::terminate_text() {
  buffer_.back() = '\0';
  const auto end = std::find(buffer_.begin(), buffer_.end(), '\0');
  std::fill(end, buffer_.end(), '\0');
}

void LineInput::input_line(int max_length, bool clear, Echo echo) {
  Field f;
  f.max = std::clamp(max_length, 1, kMaxInputLength);
  f.masked = echo == Echo::masked;
  const auto& video = screen_->machine().video;
  f.x0 = video.cursor_x();
  f.y = video.cursor_y();
  if (clear) buffer_.fill('\0');
  start(f, clear);

  for (;;) {
    const int k = screen_->read_key();
    if (k == key::kEnter) {
      screen_->console().set_cursor_type(variant_.shape_on_enter);
      return;
    }
    if (k == key::kEscape || (variant_.f9_f10_escape && (k == key::kF9 || k == key::kF10))) leave();
    switch (k) {
      case key::kInsert:
        toggle_insert(f);
        continue;
      case key::kRight:
        move_right(f);
        continue;
      case key::kLeft:
        if (f.i > 0) place_cursor(f, --f.i);
        continue;
      case key::kDelete:
        if (f.i < f.max) remove_at(f, f.i);
        continue;
      case key::kBackspace:
        if (f.i > 0) {
          remove_at(f, f.i - 1);
          place_cursor(f, --f.i);
        }
        continue;
      case key::kF1:
        if (variant_.offers_popup && popup_flag_) run_popup(f);
        continue;
      default:
        break;
    }
    // Keys without a character, and characters above 127, are not text.
    if (k >= 128) continue;
    type_char(f, static_cast<char>(k));
  }
}

void LineInput::start(Field& f, bool clear) {
  if (const auto& line = variant_.blank_line) {
    screen_->mouse_hide();
    for (int x = line->first_column; x <= line->last_column; ++x)
      screen_->put_char(x, line->row, 0);
    screen_->mouse_show();
    screen_->console().set_text_attr(line->text_attr);
  }
  // Every call starts in insert mode, whose cursor is the underline, even
  // after a call that ended with the cursor shape none.
  screen_->console().set_cursor_type(CursorShape::normal);
  screen_->cursor_on();
  const bool show = variant_.show_text == ShowText::always ||
                    (variant_.show_text == ShowText::when_kept && !clear);
  if (show) {
    place_cursor(f, 0);
    write_text(f);
  }
  f.i = variant_.uses_start_index ? std::clamp(start_index_, 0, std::min(length(), f.max)) : 0;
  place_cursor(f, f.i);
}

void LineInput::leave() {
  screen_->console().set_cursor_type(variant_.shape_on_escape);
  screen_->cursor_off();
  throw Transition{variant_.escape_target};
}

void LineInput::toggle_insert(Field& f) {
  f.insert = !f.insert;
  if (f.insert) {
    screen_->console().set_cursor_type(CursorShape::normal);
  } else {
    screen_->cursor_on();
    screen_->console().set_cursor_type(CursorShape::solid);
  }
}

void LineInput::move_right(Field& f) {
  if (f.i + 1 >= f.max) return;
  // Moving off the end extends the text with a space; the next cell is
  // already the new terminator.
  auto& cell = buffer_[static_cast<size_t>(f.i)];
  if (cell == '\0') cell = ' ';
  place_cursor(f, ++f.i);
}

// Edits work in the buffer itself, with no copies: the buffer may hold a
// password, and a copy would linger in freed memory.
void LineInput::remove_at(Field& f, int index) {
  const int len = length();
  if (index < len) {
    for (int k = index; k < len; ++k)
      buffer_[static_cast<size_t>(k)] = buffer_[static_cast<size_t>(k + 1)];
    buffer_[static_cast<size_t>(len)] = '\0';
  }
  redraw(f, true);
}

void LineInput::type_char(Field& f, char ch) {
  if (f.i >= f.max) return;
  if (f.insert) {
    // Everything from the cursor moves one cell right; what passes the
    // field's length is lost.
    const int end = std::min(length() + 1, f.max);
    for (int k = end - 1; k > f.i; --k)
      buffer_[static_cast<size_t>(k)] = buffer_[static_cast<size_t>(k - 1)];
    buffer_[static_cast<size_t>(f.i)] = ' ';
    for (int k = end; k < static_cast<int>(buffer_.size()); ++k)
      buffer_[static_cast<size_t>(k)] = '\0';
    redraw(f, false);
  }
  buffer_[static_cast<size_t>(f.i)] = ch;
  // The character only: the field's cells keep the colour the caller gave.
  screen_->put_char(f.x0 + f.i, f.y, static_cast<uint8_t>(echo_of(ch, f.masked)));
  place_cursor(f, ++f.i);
}

void LineInput::run_popup(Field& f) {
  if (popup_hook_) {
    popup_hook_(buffer_);
    terminate_text();
  }
  // The chosen path is shown whole, even beyond the field's length; the rest
  // of the field is blanked.
  place_cursor(f, 0);
  write_text(f);
  for (int pos = length(); pos < f.max; ++pos) {
    echo_at_cursor(' ');
    buffer_[static_cast<size_t>(pos)] = '\0';
  }
  f.i = 0;
  place_cursor(f, 0);
}

void LineInput::place_cursor(const Field& f, int index) {
  screen_->machine().video.set_cursor(f.x0 + index, f.y);
}

void LineInput::write_text(const Field& f) {
  for (char ch : text()) echo_at_cursor(echo_of(ch, f.masked));
}

void LineInput::echo_at_cursor(char ch) {
  auto& con = screen_->console();
  if (!console_acts_on(ch)) {
    con.put(static_cast<uint8_t>(ch));
    return;
  }
  auto& video = screen_->machine().video;
  const int x = video.cursor_x();
  const int y = video.cursor_y();
  video.set_cell(x, y, static_cast<uint8_t>(ch), con.text_attr());
  if (x < con.window_right())
    video.set_cursor(x + 1, y);
  else
    con.put('\n');
}

void LineInput::redraw(const Field& f, bool blank_after) {
  place_cursor(f, 0);
  write_text(f);
  // After a removal the cell that the text gave up still shows its old
  // character.
  if (blank_after) echo_at_cursor(' ');
  place_cursor(f, f.i);
}

}  // namespace tq::common
