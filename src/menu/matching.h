// The two comparisons of typed text in the menu program, letters without
// regard to case: a password answer against its slot, and the speed
// search's text against the titles of the menu. Pure functions.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "formats/menu_entry.h"
#include "formats/password_file.h"
#include "formats/password_match.h"

namespace tq::menu {

// Setup's gate asks the same way, so the rule lives with the password slots.
using formats::password_matches;
using formats::upper_letter;

// The first of the entries 0 to 23, in table order, whose title begins with
// `search` (at most 17 characters; the title's NULs after its text take part,
// so a search longer than the text fails). An empty search finds entry 0;
// the special slot is never found.
std::optional<int> find_title(const formats::MenuTable& table, std::string_view search);

}  // namespace tq::menu
