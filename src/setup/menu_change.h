// Changes to the menu files, made whole even when a second setup changes
// them at the same time: each takes the menu folder's lock for its
// read-change-write (and the renames of submenu files), reads the file
// again under it, and writes nothing over a menu that changed since it was
// shown. A step that fails is told, and every menu file is left as it was.
#pragma once

#include <optional>

#include "formats/menu_entry.h"

namespace tq::setup {

class SetupProgram;
struct MenuFile;

// What becomes of the submenu files with a change of the main menu: the
// file of the entry at `slot` deleted (the user said so), and for a removal
// the files behind it taking the numbers of their entries' new slots.
struct SubmenuFileMoves {
  int slot = 0;
  bool delete_file = false;
  bool close_up = true;
};

// Rewrites the menu file with the entries of `changed`, the table shown
// (state().table) being what the file held when the picker was drawn.
// Under the lock: a file that no longer holds the table shown is not
// written; the user is told and the answer is false, for the caller to show
// the menu again. For a submenu, a main-menu entry that is no longer the
// submenu picked in this visit is told and leads to the main screen. A
// rewrite, deletion or rename that fails puts back what was done, is told
// and leads to the main screen; the renames run only after the rewrite.
bool change_menu(SetupProgram& setup, const MenuFile& file, const formats::MenuTable& changed,
                 std::optional<SubmenuFileMoves> moves = std::nullopt);

// Adds the entry behind the last one of the menu file in the current
// directory, creating the file when it is missing. A menu that already
// holds its 24 entries is refused ("This menu is full"), as is a submenu
// whose entry changed since it was picked; a write that fails is told.
// Every refusal leads to the main screen.
void append_entry(SetupProgram& setup, const MenuFile& file, const formats::MenuEntry& entry);

// Goes to the main screen with "This menu is full" when the menu file
// already holds 24 entries, before the user types a 25th.
void refuse_full_menu(SetupProgram& setup, const MenuFile& file);

// The slot a picked cell stands for: a cell that holds nothing beyond the
// menu's last entry is the first free slot behind it, where the menu
// shows an entry written there.
int slot_for_picked_cell(const formats::MenuTable& table, int picked);

}  // namespace tq::setup
