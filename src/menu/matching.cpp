#include "menu/matching.h"

#include <algorithm>

namespace tq::menu {

namespace {

// The answer field holds 66 characters, so its terminator is at most the
// 67th place; a password that goes on past it can never be met.
constexpr size_t kComparedPlaces = 67;

char cell(std::span<const char> text, size_t i) {
  return i < text.size() ? text[i] : '\0';
}

}  // namespace

bool password_matches(std::span<const char> answer, const formats::PasswordSlot& password) {
  const size_t places = std::min(kComparedPlaces, password.size());
  for (size_t i = 0; i < places; ++i) {
    if (upper_letter(cell(answer, i)) != upper_letter(password[i])) return false;
    if (password[i] == '\0') return true;
  }
  return false;
}

std::optional<int> find_title(const formats::MenuTable& table, std::string_view search) {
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
