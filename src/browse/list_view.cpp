// The list view: one page of 18 names in the list box, the bar on the
// selected entry, the scroll bar beside the box, and the moves of the
// selection by a line and by a page.
#include <algorithm>

#include "browse/browse_program.h"
#include "browse/screen_layout.h"

namespace tq::browse {

using namespace layout;

namespace {

constexpr uint8_t kUpArrow = 0x1E;
constexpr uint8_t kDownArrow = 0x1F;
constexpr uint8_t kTrack = 0xB1;
constexpr uint8_t kThumb = 0xFE;
// "<", a small square, ">" on the box's top line.
constexpr uint8_t kCloseMark[] = {'<', 0xFE, '>'};

// The thumb's rows stand for the list in 17 steps.
constexpr int kThumbSteps = 17;

}  // namespace

int BrowseProgram::top_index() const {
  return state_.selected - (state_.bar_row - kFirstRow);
}

void BrowseProgram::draw_list_box() {
  screen_.open_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kListAttr);
  screen_.draw_frame(kBoxLeft, kBoxTop, kFrameRight, kBoxBottom, kListFrameAttr, 1);
  machine_->console.window(kBarLeft, kFirstRow, kFrameRight, kLastRow);
}

void BrowseProgram::show_first_page() {
  write_page(0);
  draw_scroll_bar();
  for (int k = 0; k < 3; ++k) {
    screen_.put_char(kCloseMarkColumn + k, kBoxTop, kCloseMark[k]);
    screen_.put_attr(kCloseMarkColumn + k, kBoxTop, kCloseMarkAttr);
  }
  // An empty list has the bar too, on its blank first row.
  for (int x = kBarLeft; x <= kBarRight; ++x) screen_.put_attr(x, kFirstRow, kBarAttr);
}

void BrowseProgram::write_page(int top) {
  for (int k = 0; k < kPageRows && top + k <= last_index(); ++k)
    write_name_at(kFirstRow + k, top + k);
}

void BrowseProgram::write_name_at(int row, int index) {
  auto& con = machine_->console;
  con.window(kBarLeft, kFirstRow, kFrameRight, kLastRow);
  con.set_text_attr(kListAttr);
  con.gotoxy(kNameColumn - kBarLeft + 1, row - kFirstRow + 1);
  con.write(state_.entries[static_cast<size_t>(index)].text());
}

void BrowseProgram::draw_scroll_bar() {
  screen_.put_char(kScrollColumn, kBoxTop, kUpArrow);
  screen_.put_char(kScrollColumn, kBoxBottom, kDownArrow);
  for (int y = kBoxTop; y <= kBoxBottom; ++y) screen_.put_attr(kScrollColumn, y, kScrollBarAttr);
  draw_thumb();
}

int BrowseProgram::thumb_row() const {
  // C division: an empty list's last index -1 gives 0, as does a short list.
  int step = last_index() / kThumbSteps;
  if (step == 0) step = 1;
  return std::clamp(kFirstRow + state_.selected / step, kFirstRow, kLastRow);
}

void BrowseProgram::draw_thumb() {
  const int thumb = thumb_row();
  for (int y = kFirstRow; y <= kLastRow; ++y)
    screen_.put_char(kScrollColumn, y, y == thumb ? kThumb : kTrack);
}

void BrowseProgram::paint_bar(int row, bool on) {
  for (int x = kBarLeft; x <= kBarRight; ++x) screen_.put_attr(x, row, on ? kBarAttr : kListAttr);
}

void BrowseProgram::move_bar(int to_row) {
  screen_.mouse_hide();
  paint_bar(state_.bar_row, false);
  paint_bar(to_row, true);
  state_.bar_row = to_row;
  screen_.mouse_show();
}

void BrowseProgram::move_down() {
  if (state_.selected >= last_index()) return;
  ++state_.selected;
  if (state_.bar_row < kLastRow) return move_bar(state_.bar_row + 1);
  screen_.mouse_hide();
  // The bar comes off before the lines move, or it would move up with them.
  paint_bar(kLastRow, false);
  screen_.scroll_window_up(kBarLeft, kFirstRow, kBarRight, kLastRow, 1, kListAttr);
  write_name_at(kLastRow, state_.selected);
  paint_bar(kLastRow, true);
  screen_.mouse_show();
}

void BrowseProgram::move_up() {
  if (state_.selected <= 0) return;
  --state_.selected;
  if (state_.bar_row > kFirstRow) return move_bar(state_.bar_row - 1);
  screen_.mouse_hide();
  paint_bar(kFirstRow, false);
  screen_.scroll_window_down(kBarLeft, kFirstRow, kBarRight, kLastRow, 1, kListAttr);
  write_name_at(kFirstRow, state_.selected);
  paint_bar(kFirstRow, true);
  screen_.mouse_show();
}

void BrowseProgram::page_down() {
  if (last_index() < kPageRows) return;
  const int top = std::min(top_index() + kPageRows, last_index() - (kPageRows - 1));
  show_page(top, kLastRow);
}

void BrowseProgram::page_up() {
  if (last_index() < kPageRows) return;
  const int top = std::max(top_index() - kPageRows, 0);
  show_page(top, kFirstRow);
}

void BrowseProgram::show_page(int top, int bar_row) {
  screen_.mouse_hide();
  for (int y = kFirstRow; y <= kLastRow; ++y) {
    for (int x = kBarLeft; x <= kBarRight; ++x) {
      screen_.put_char(x, y, 0);
      screen_.put_attr(x, y, kListAttr);
    }
  }
  write_page(top);
  state_.bar_row = bar_row;
  state_.selected = top + (bar_row - kFirstRow);
  paint_bar(bar_row, true);
  screen_.mouse_show();
}

}  // namespace tq::browse
