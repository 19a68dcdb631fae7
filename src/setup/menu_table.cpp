// Setup's menu table: a menu file read whole into the table, its titles in
// the picker box where the menu program shows them, the chosen cell turned
// into a slot, and the whole file written back.
#include <algorithm>

#include "formats/menu_file.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

using platform::FileMode;

constexpr int kBoxLeft = 5, kBoxTop = 2, kBoxRight = 75, kBoxBottom = 18;
constexpr uint8_t kTitleAttr = 0x1F;         // bright white on blue
constexpr uint8_t kSubmenuTitleAttr = 0x1E;  // yellow on blue: a submenu entry
constexpr int kSingleLine = 1;
// The picker's title cells: the menu's grid, one column right and one row up.
constexpr int kFirstCellColumn = 7, kFirstCellRow = 4;
constexpr int kCellColumnStep = 17, kCellRowStep = 2;
constexpr int kCellRows = 6, kCellColumns = 4;

// Counted in the picker box's interior (6,3): columns 7 to 58, rows 4 to 14.
constexpr GridLayout kPickerGrid{
    .first_column = 2,
    .first_row = 2,
    .last_column = 54,
    .last_row = 13,
    .row_step = kCellRowStep,
    .column_step = kCellColumnStep,
    .bar_width = static_cast<int>(formats::kTitleWidth),
};

// The title cell of a slot: direction 1 fills the rows first, every other
// direction the columns.
common::CellPosition cell_of_slot(int slot, int direction) {
  const int c = direction == 1 ? slot % kCellColumns : slot / kCellRows;
  const int r = direction == 1 ? slot / kCellColumns : slot % kCellRows;
  return {kFirstCellColumn + c * kCellColumnStep, kFirstCellRow + r * kCellRowStep};
}

int slot_of_cell(common::CellPosition p, int direction) {
  const int c = (p.column - kFirstCellColumn) / kCellColumnStep;
  const int r = (p.row - kFirstCellRow) / kCellRowStep;
  return direction == 1 ? kCellColumns * r + c : kCellRows * c + r;
}

std::string cannot_open(const MenuFile& file) {
  return "Cannot open the file " + file.message_name();
}

}  // namespace

bool is_submenu_entry(const formats::MenuEntry& entry, size_t examined) {
  const auto end = entry.command.begin() + static_cast<long>(std::min(examined, entry.command.size()));
  return std::find(entry.command.begin(), end, '*') != end;
}

void SetupProgram::load_menu_table(const MenuFile& file) {
  state_.table = formats::MenuTable{};
  auto bytes = read_file(file.name(), FileMode::text);
  // The main menu of an installation that has none of its own yet is the
  // one at the root of the drive.
  if (!bytes && file.is_main()) bytes = read_file("\\tqm.dat", FileMode::text);
  if (!bytes) fatal_file_error(cannot_open(file));
  state_.table = formats::decode_menu_file(bytes.value);
}

void SetupProgram::draw_main_entry_box(bool caption) {
  state_.highlight_style = 2;
  open_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kTitleAttr);
  screen_.draw_frame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kSubmenuTitleAttr, kSingleLine);
  load_menu_table(kMainMenu);
  draw_titles(true);
  console().set_text_attr(kTitleAttr);
  if (caption) {
    console().gotoxy(7, 16);
    console().write("Select a submenu");
  }
}

void SetupProgram::draw_submenu_entry_box(const MenuFile& file) {
  load_menu_table(file);
  fill_background();
  open_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kTitleAttr);
  screen_.draw_frame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kSubmenuTitleAttr, kSingleLine);
  draw_titles(false);
}

void SetupProgram::draw_titles(bool mark_submenus) {
  const int direction = state_.config.menu_direction;
  for (int slot = 0; slot < formats::kGridSlots; ++slot) {
    const formats::MenuEntry& e = state_.table[static_cast<size_t>(slot)];
    const common::CellPosition cell = cell_of_slot(slot, direction);
    const uint8_t attr = mark_submenus && is_submenu_entry(e) ? kSubmenuTitleAttr : kTitleAttr;
    for (size_t i = 0; i < formats::kTitleWidth; ++i) {
      const int x = cell.column + static_cast<int>(i);
      screen_.put_char(x, cell.row, static_cast<uint8_t>(e.title[i]));
      screen_.put_attr(x, cell.row, attr);
    }
  }
}

int SetupProgram::pick_entry() {
  GridLayout layout = kPickerGrid;
  layout.highlight_style = state_.highlight_style;
  return slot_of_cell(run_grid(layout), state_.config.menu_direction);
}

platform::DosError SetupProgram::write_menu_table(const MenuFile& file,
                                                  const formats::MenuTable& table) {
  const std::string bytes = formats::encode_menu_table(table);
  const platform::DosError e = write_file(file.name(), bytes, FileMode::binary);
  if (e == platform::DosError::none || !file.is_main() || exists(file.name())) return e;
  return write_file("\\tqm.dat", bytes, FileMode::binary);
}

}  // namespace tq::setup
