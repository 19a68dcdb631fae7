#include "setup/menu_edit_steps.h"

#include <cctype>

#include "setup/setup_program.h"

namespace tq::setup {

int submenu_of_this_visit(SetupProgram& s, std::string_view not_a_menu, int x, int y) {
  MenuEditState& edits = s.state().menu_edits;
  if (edits.remembered_submenu) return *edits.remembered_submenu;
  s.draw_main_entry_box(true);
  const int slot = s.pick_entry();
  s.state().highlight_style = 0;
  const formats::MenuEntry& entry = s.state().table[static_cast<size_t>(slot)];
  if (!is_submenu_entry(entry)) {
    s.console().gotoxy(x, y);
    s.console().write(not_a_menu);
    s.screen().read_key();
    s.go_to_main_screen();
  }
  edits.remembered_submenu = slot;
  edits.submenu_title = entry.title;
  edits.submenu_entry = entry;
  return slot;
}

bool read_yes_no_inline(SetupProgram& s, void (*ask)(SetupProgram&)) {
  for (;;) {
    ask(s);
    // A whole key: an extended key is no answer (its scan code read as a
    // character of its own could be a Y).
    const int k = s.screen().read_key();
    const int upper = k < 128 ? std::toupper(k) : k;
    if (upper == 'Y' || upper == 'N') {
      s.console().put(static_cast<uint8_t>(upper));
      return upper == 'Y';
    }
  }
}

}  // namespace tq::setup
