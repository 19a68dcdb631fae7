// Editing menu items: an entry picked, its path and title changed in the
// entry form, and the file rewritten with the entry in the same slot, so
// that submenu files keep their numbers.
#include "setup/entry_form.h"
#include "setup/menu_change.h"
#include "setup/menu_edit_steps.h"
#include "setup/menu_edits.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

// After a refused command: Yes goes on in the same menu, No to the main
// screen.
void edit_another_or_leave(SetupProgram& s) {
  if (!s.ask_question("Edit another menu item (Y/N): ", QuestionKind::yes_no))
    s.go_to_main_screen();
}

void confirm_replacement(SetupProgram& s) {
  if (!s.ask_question("Replace old menu entry (Y/N): ", QuestionKind::yes_no))
    s.go_to_main_screen();
}

// A main-menu submenu entry turned into a program entry would leave its
// submenu file behind, to show up again under whatever entry takes that
// number later: offer to delete it. Deleted only with the rewrite, after
// it, so that a rewrite that fails leaves the submenu whole.
std::optional<SubmenuFileMoves> offer_submenu_deletion(SetupProgram& s, int slot,
                                                       const formats::MenuEntry& old,
                                                       const formats::MenuEntry& replacement) {
  if (!is_submenu_entry(old) || is_submenu_entry(replacement) ||
      !s.file_exists(submenu_file(slot).name()))
    return std::nullopt;
  if (!s.ask_question("This used to be a submenu, delete it (Y/N): ", QuestionKind::yes_no))
    return std::nullopt;
  return SubmenuFileMoves{.slot = slot, .delete_file = true, .close_up = false};
}

[[noreturn]] void edit_main_menu(SetupProgram& s) {
  for (;;) {
    s.screen().cursor_off();
    s.draw_main_entry_box(false);
    const int slot = slot_for_picked_cell(s.state().table, s.pick_entry());
    s.state().highlight_style = 0;
    s.fill_background();
    const auto entry = entry_form(s, {.submenu_slot = std::nullopt, .replaced_slot = slot});
    if (!entry) {
      edit_another_or_leave(s);
      continue;
    }
    confirm_replacement(s);
    formats::MenuTable changed = s.state().table;
    const auto moves = offer_submenu_deletion(s, slot, changed[static_cast<size_t>(slot)], *entry);
    s.fill_background();
    changed[static_cast<size_t>(slot)] = *entry;
    change_menu(s, kMainMenu, changed, moves);
  }
}

[[noreturn]] void edit_submenu(SetupProgram& s) {
  const MenuEditState& edits = s.state().menu_edits;
  for (;;) {
    s.screen().cursor_off();
    const int n = submenu_of_this_visit(s, "Selected item is NOT a menu", 15, 17);
    const MenuFile file = submenu_file(n);
    s.draw_submenu_entry_box(file);
    const int slot = slot_for_picked_cell(s.state().table, s.pick_entry());
    s.fill_background();
    const auto entry = entry_form(
        s, {.submenu_slot = n, .replaced_slot = slot, .submenu_title = edits.submenu_title});
    if (!entry) {
      edit_another_or_leave(s);
      continue;
    }
    confirm_replacement(s);
    formats::MenuTable changed = s.state().table;
    changed[static_cast<size_t>(slot)] = *entry;
    change_menu(s, file, changed);
  }
}

}  // namespace

void run_editing(SetupProgram& s) {
  if (s.ask_question("Edit a Main or Sub menu item (M/S): ", QuestionKind::main_sub))
    edit_main_menu(s);
  edit_submenu(s);
}

}  // namespace tq::setup
