// The path-and-title form of adding and editing.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "formats/menu_entry.h"

namespace tq::setup {

class SetupProgram;

// What the form asks for: a new entry, or the replacement of a slot of the
// table (whose old command and title fill the fields).
struct EntryFormTarget {
  // The menu the entry goes into.
  std::optional<int> submenu_slot;
  // The slot being replaced; none for a new entry.
  std::optional<int> replaced_slot;
  // For a replacement in a submenu: the submenu's title.
  std::array<char, formats::kTitleWidth> submenu_title{};
};

// The new entry; nothing when the command names no file (after its beep and
// message): the caller asks whether to go on. A submenu command for a
// submenu, and Escape, F9 or F10 in a field, go to the main screen.
std::optional<formats::MenuEntry> entry_form(SetupProgram& setup, const EntryFormTarget& target);

}  // namespace tq::setup
