#include "formats/password_match.h"

#include <algorithm>

namespace tq::formats {

namespace {

// The answer field holds 66 characters, so its terminator is at most the
// 67th place; a password that goes on past it can never be met.
constexpr size_t kComparedPlaces = 67;

char cell(std::span<const char> text, size_t i) {
  return i < text.size() ? text[i] : '\0';
}

}  // namespace

bool password_matches(std::span<const char> answer, const PasswordSlot& password) {
  const size_t places = std::min(kComparedPlaces, password.size());
  for (size_t i = 0; i < places; ++i) {
    if (upper_letter(cell(answer, i)) != upper_letter(password[i])) return false;
    if (password[i] == '\0') return true;
  }
  return false;
}

}  // namespace tq::formats
