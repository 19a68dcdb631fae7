/*
 * Scans the grid slots in order and compares upper-cased characters, stopping at the first title
 * that matches.
 */
#include "menu/matching.h"

#include <algorithm>

namespace tq::menu {

std::optional<int> find_title(const formats::MenuTable& table, std::string_view search) {
  // Keeps the comparison inside the fixed-width title: characters of a longer search beyond that
  // width are ignored, not counted as a mismatch.
  const size_t n = std::min(search.size(), formats::kTitleWidth);
  for (int slot = 0; slot < formats::kGridSlots; ++slot) {
    const auto& title = table[static_cast<size_t>(slot)].title;
    if (std::equal(search.begin(), search.begin() + static_cast<std::ptrdiff_t>(n), title.begin(),
                   [](char s, char t) { return upper_letter(s) == upper_letter(t); }))
      return slot;
  }
  return std::nullopt;
}

}  // namespace tq::menu
