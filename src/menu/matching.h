// The two comparisons of typed text in the menu program, letters without
// regard to case: a password answer against its slot, and the speed
// search's text against the titles of the menu. Pure functions.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "formats/menu_entry.h"
#include "formats/password_file.h"

namespace tq::menu {

// a to z become A to Z; every other byte, those above 127 included, stays.
constexpr char upper_letter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Position by position through the password's terminator, at most 67
// places: a longer answer, or a beginning of the password, is wrong. Cells
// of `answer` past its end count as NUL.
bool password_matches(std::span<const char> answer, const formats::PasswordSlot& password);

// The first of the entries 0 to 23, in table order, whose title begins with
// `search` (at most 17 characters; the title's NULs after its text take part,
// so a search longer than the text fails). An empty search finds entry 0;
// the special slot is never found.
std::optional<int> find_title(const formats::MenuTable& table, std::string_view search);

}  // namespace tq::menu
