// The mouse over the list: the close mark, the scroll bar's arrows and
// track (repeating while the button is held), a click that moves the bar
// and a second click on the same entry that chooses it.
#include "browse/browse_program.h"
#include "browse/screen_layout.h"

namespace tq::browse {

using namespace layout;

namespace {

// The close mark's middle cell.
constexpr common::CellPosition kCloseCell{kCloseColumn, kBoxTop};
constexpr common::CellPosition kUpArrowCell{kScrollColumn, kBoxTop};
constexpr common::CellPosition kDownArrowCell{kScrollColumn, kBoxBottom};
// The columns of the list where a click lands on an entry.
constexpr int kEntryLeft = kBarLeft, kEntryRight = kFrameRight;

// Holding the button on the scroll bar moves about every 45 ms.
constexpr int kRepeatMs = 45;
// The second click of a double click: 400 looks, 1 ms apart.
constexpr int kDoubleClickPolls = 400;
constexpr int kReleasePollMs = 10;

bool on_entry_columns(const common::CellPosition& p) {
  return p.column >= kEntryLeft && p.column <= kEntryRight;
}

}  // namespace

Command BrowseProgram::poll_mouse() {
  if (!screen_.mouse_present()) return Command::none;
  const common::CellPosition at = screen_.mouse_position();
  if (screen_.mouse_buttons() == common::kNoButton) return Command::none;
  if (at == kCloseCell) return Command::end;

  Command repeat = Command::none;
  if (at == kUpArrowCell) {
    repeat = Command::up;
  } else if (at == kDownArrowCell) {
    repeat = Command::down;
  } else if (at.column == kScrollColumn && at.row > kUpArrowCell.row &&
             at.row < kDownArrowCell.row) {
    const int thumb = thumb_row();
    if (at.row < thumb) repeat = Command::page_up;
    if (at.row > thumb) repeat = Command::page_down;
  }
  if (repeat != Command::none) {
    screen_.delay(kRepeatMs);
    return repeat;
  }

  if (on_entry_columns(at) && at.row >= kFirstRow && at.row <= kLastRow &&
      screen_.get_char(kNameColumn, at.row) != 0)
    return click_on_row(at.row);
  return Command::none;
}

Command BrowseProgram::click_on_row(int row) {
  state_.selected += row - state_.bar_row;
  move_bar(row);
  wait_for_release();
  for (int poll = 0; poll < kDoubleClickPolls; ++poll) {
    if (screen_.mouse_buttons() != common::kNoButton) {
      const common::CellPosition at = screen_.mouse_position();
      if (at.row == row && on_entry_columns(at)) {
        // The press that chose is used up here, so that it does not land on
        // whatever the next listing shows under the pointer.
        wait_for_release();
        return Command::choose;
      }
      // A press elsewhere is a click of its own, for the next pass.
      return Command::none;
    }
    screen_.delay(1);
  }
  return Command::none;
}

void BrowseProgram::wait_for_release() {
  // Keys typed meanwhile stay for the loop; they must not end the wait.
  while (screen_.mouse_buttons() != common::kNoButton) machine_->mouse_wait_ms(kReleasePollMs);
}

}  // namespace tq::browse
