// Adding programs: new entries for the main menu or a submenu, one form
// after the other until the user leaves.
#include "setup/entry_form.h"
#include "setup/menu_change.h"
#include "setup/menu_edit_steps.h"
#include "setup/menu_edits.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

// "Adding..." stays this long before the entry is written.
constexpr int kAddingPauseMs = 200;

void ask_add_another(SetupProgram& s) {
  s.console().gotoxy(20, 13);
  s.console().write("Add another program to Menu? (Y/N): ");
}

// After a refused command: Yes goes on in the same menu, the refused
// command in the field for correction; No to the main screen.
void add_another_or_leave(SetupProgram& s) {
  s.open_box(10, 11, 70, 15, 0x1F);
  s.screen().draw_frame(10, 11, 70, 15, 0x0E, 1);
  if (!read_yes_no_inline(s, &ask_add_another)) s.go_to_main_screen();
}

}  // namespace

void run_adding(SetupProgram& s) {
  const bool to_main = s.ask_question("Add to Main or Sub menu (M/S): ", QuestionKind::main_sub);
  for (;;) {
    EntryFormTarget target;
    if (!to_main) {
      const int n = submenu_of_this_visit(s, "Selected item is NOT a menu    ", 7, 16);
      target.submenu_slot = n;
      s.fill_background();
    }
    const MenuFile file = to_main ? kMainMenu : submenu_file(*target.submenu_slot);
    refuse_full_menu(s, file);
    const auto entry = entry_form(s, target);
    if (!entry) {
      add_another_or_leave(s);
      continue;
    }
    s.screen().delay(kAddingPauseMs);
    append_entry(s, file, *entry);
    s.input().set_text("");
  }
}

}  // namespace tq::setup
