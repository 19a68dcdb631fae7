// Adding, removing and editing menu entries: the three screens behind "Add
// programs to Menu", "Remove programs" and "Edit a menu item".
#pragma once

#include <array>
#include <optional>

#include "formats/menu_entry.h"

namespace tq::setup {

class SetupProgram;

struct MenuEditState {
  // The submenu chosen in this visit (the slot of its entry in the main
  // menu): further entries go to it without asking again.
  std::optional<int> remembered_submenu;
  // The title of that submenu's entry, for the entry form.
  std::array<char, formats::kTitleWidth> submenu_title{};
  // That entry as it was picked: a change to the submenu's file is made
  // only while the main menu still gives it this entry.
  std::optional<formats::MenuEntry> submenu_entry;

  void reset() { *this = MenuEditState{}; }
};

[[noreturn]] void run_adding(SetupProgram& setup);
[[noreturn]] void run_removing(SetupProgram& setup);
[[noreturn]] void run_editing(SetupProgram& setup);

}  // namespace tq::setup
