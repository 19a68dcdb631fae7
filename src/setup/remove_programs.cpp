// Removing programs: an entry picked, confirmed and left out of its menu
// file; the submenu files behind a removed main-menu entry take the numbers
// of their entries' new slots.
#include <string>

#include "setup/menu_change.h"
#include "setup/menu_edit_steps.h"
#include "setup/menu_edits.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

// Only so many characters of a command are looked at for the "*" that
// asks whether the submenu's file goes too.
constexpr size_t kDirectoryMarkCells = 25;
// The echoed N stays this long before the main screen.
constexpr int kNoPauseMs = 300;

void ask_remove(SetupProgram& s) {
  s.console().gotoxy(7, 16);
  s.console().write("Remove selected program (Y/N): ");
}

void ask_directory(SetupProgram& s) {
  s.console().gotoxy(7, 16);
  s.console().write("This is a directory, continuing will erase   ");
  s.console().gotoxy(7, 17);
  s.console().write("the subdirectoy, continue? (Y/N): ");
}

// The table without the slot: the entries behind it move up one slot.
formats::MenuTable without_slot(formats::MenuTable table, int slot) {
  for (int k = slot; k + 1 < formats::kMenuSlots; ++k)
    table[static_cast<size_t>(k)] = table[static_cast<size_t>(k + 1)];
  table[formats::kSpecialSlot] = formats::MenuEntry{};
  return table;
}

void confirm_removal(SetupProgram& s) {
  s.console().set_text_attr(0x1F);
  if (read_yes_no_inline(s, &ask_remove)) return;
  s.screen().delay(kNoPauseMs);
  s.go_to_main_screen();
}

[[noreturn]] void remove_from_main_menu(SetupProgram& s) {
  for (;;) {
    s.draw_main_entry_box(false);
    const int slot = s.pick_entry();
    s.state().highlight_style = 0;
    confirm_removal(s);
    // An entry with a file of its own asks too, whatever its command: kept,
    // the file would pass to the entry that takes the slot.
    const bool directory =
        is_submenu_entry(s.state().table[static_cast<size_t>(slot)], kDirectoryMarkCells) ||
        s.exists(submenu_file(slot).name());
    if (directory && !read_yes_no_inline(s, &ask_directory)) s.go_to_main_screen();
    change_menu(s, kMainMenu, without_slot(s.state().table, slot),
                SubmenuFileMoves{.slot = slot, .delete_file = directory});
  }
}

[[noreturn]] void remove_from_submenu(SetupProgram& s) {
  for (;;) {
    const int n = submenu_of_this_visit(s, "Selected item is NOT a menu    ", 7, 16);
    const MenuFile file = submenu_file(n);
    s.draw_submenu_entry_box(file);
    const int slot = s.pick_entry();
    confirm_removal(s);
    change_menu(s, file, without_slot(s.state().table, slot));
  }
}

}  // namespace

void run_removing(SetupProgram& s) {
  if (s.ask_question("Remove from Main or Submenu (M/S): ", QuestionKind::main_sub))
    remove_from_main_menu(s);
  remove_from_submenu(s);
}

}  // namespace tq::setup
