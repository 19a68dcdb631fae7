// The selection grid: every choice in setup that is not typed text.
#include "platform/keys.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace key = platform::key;

namespace {

// With double click on, a press opens a window of this many 1 ms rounds in
// which a second press chooses; the window always runs to its end.
constexpr int kDoubleClickRounds = 350;
// How long one round of waiting on the mouse alone lasts.
constexpr int kButtonPollMs = 10;
// Style 1 markers: a light shade in grey on black.
constexpr uint8_t kMarkerChar = 0xB0;
constexpr uint8_t kMarkerAttr = 0x07;

}  // namespace

common::CellPosition SetupProgram::run_grid(const GridLayout& layout) {
  GridState& g = state_.grid;
  // A button still held from the click that opened this screen chooses
  // nothing here.
  if (state_.mouse_present) grid_wait_for_release();
  const common::Box& box = screen_.current_box();
  g.current = {box.left + layout.first_column - 1, box.top + layout.first_row - 1};
  if (g.return_position) {
    g.current = *g.return_position;
    g.return_position.reset();
  }
  highlight_on(layout);
  for (;;) {
    int k = 0;
    if (screen_.key_waiting()) k = screen_.read_key();
    // A mouse choice wins over a key read in the same pass.
    if (state_.mouse_present && grid_mouse_round(layout)) return g.current;
    switch (k) {
      case key::kUp:
        grid_move(layout, 0, -layout.row_step);
        break;
      case key::kDown:
        grid_move(layout, 0, layout.row_step);
        break;
      case key::kLeft:
        grid_move(layout, -layout.column_step, 0);
        break;
      case key::kRight:
        grid_move(layout, layout.column_step, 0);
        break;
      case key::kEnter:
        return g.current;
      case key::kEscape:
      case key::kF9:
        go_to_main_screen();
      case key::kF10:
        leave_setup();
      default:
        break;
    }
    // Nothing more to do until a key or the mouse.
    machine_->idle_wait();
  }
}

void SetupProgram::grid_wait_for_release() {
  while (screen_.mouse_buttons() != common::kNoButton) machine_->mouse_wait_ms(kButtonPollMs);
}

bool SetupProgram::grid_mouse_round(const GridLayout& layout) {
  grid_mouse_motion(layout);
  const int b = screen_.mouse_buttons();
  if (b != common::kLeftButton) return false;
  if (!state_.double_click()) return true;
  // This press alone does not choose: a second one inside the window does,
  // and the bar still follows the mouse meanwhile.
  while (screen_.mouse_buttons() == common::kLeftButton) machine_->mouse_wait_ms(kButtonPollMs);
  bool chosen = false;
  for (int round = 0; round < kDoubleClickRounds; ++round) {
    if (screen_.mouse_buttons() == common::kLeftButton) chosen = true;
    grid_mouse_motion(layout);
    screen_.delay(1);
  }
  return chosen;
}

void SetupProgram::grid_mouse_motion(const GridLayout& layout) {
  const common::CellPosition p = state_.grid.current;
  // At the last position a move can reach in a direction, the push that
  // way needs more.
  const common::EdgeFlags at{
      .last_column = !grid_allows(layout, p.column, p.row, layout.column_step, 0),
      .first_column = !grid_allows(layout, p.column, p.row, -layout.column_step, 0),
      .last_row = !grid_allows(layout, p.column, p.row, 0, layout.row_step),
      .first_row = !grid_allows(layout, p.column, p.row, 0, -layout.row_step),
  };
  // A push that the move refuses is used up all the same.
  switch (common::take_mouse_step(state_.grid.motion, screen_.mouse_motion(), at)) {
    case common::MouseStep::right:
      grid_move(layout, layout.column_step, 0);
      break;
    case common::MouseStep::left:
      grid_move(layout, -layout.column_step, 0);
      break;
    case common::MouseStep::down:
      grid_move(layout, 0, layout.row_step);
      break;
    case common::MouseStep::up:
      grid_move(layout, 0, -layout.row_step);
      break;
    case common::MouseStep::none:
      break;
  }
}

bool SetupProgram::grid_allows(const GridLayout& layout, int x, int y, int dx, int dy) const {
  const common::Box& b = screen_.current_box();
  const int nx = x + dx, ny = y + dy;
  // The column tests against the box edge are strict, the row tests not.
  if (dy < 0) return ny >= b.top && ny >= b.top + layout.first_row - 1;
  if (dy > 0) return ny <= b.bottom && ny <= b.top + layout.last_row - 1;
  if (dx < 0) return nx > b.left && nx >= b.left + layout.first_column - 1;
  if (dx > 0) return nx < b.right && nx <= b.left + layout.last_column - 1;
  return false;
}

void SetupProgram::grid_move(const GridLayout& layout, int dx, int dy) {
  GridState& g = state_.grid;
  if (!grid_allows(layout, g.current.column, g.current.row, dx, dy)) return;
  highlight_off(layout);
  g.current.column += dx;
  g.current.row += dy;
  highlight_on(layout);
}

void SetupProgram::highlight_on(const GridLayout& layout) {
  GridState& g = state_.grid;
  const int x = g.current.column, y = g.current.row;
  const int last = x + layout.bar_width - 1;
  g.underlying_attr = screen_.get_attr(x, y);
  if (layout.highlight_style == 1) {
    g.first_char = screen_.get_char(x, y);
    g.last_char = screen_.get_char(last, y);
    for (int cx : {x, last}) {
      screen_.put_char(cx, y, kMarkerChar);
      screen_.put_attr(cx, y, kMarkerAttr);
    }
    return;
  }
  for (int cx = x; cx <= last; ++cx) screen_.put_attr(cx, y, state_.palette.highlight_attr);
}

void SetupProgram::highlight_off(const GridLayout& layout) {
  const GridState& g = state_.grid;
  const int x = g.current.column, y = g.current.row;
  const int last = x + layout.bar_width - 1;
  const uint8_t attr = layout.highlight_style == 0 ? state_.palette.box_attr : g.underlying_attr;
  for (int cx = x; cx <= last; ++cx) screen_.put_attr(cx, y, attr);
  if (layout.highlight_style == 1) {
    screen_.put_char(x, y, g.first_char);
    screen_.put_char(last, y, g.last_char);
  }
}

}  // namespace tq::setup
