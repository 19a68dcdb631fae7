// The rule by which a typed answer meets a password slot, the same for the
// menu program's prompt and setup's gate before its password editor.
#pragma once

#include <span>

#include "formats/password_file.h"

namespace tq::formats {

// a to z become A to Z; every other byte, those above 127 included, stays.
constexpr char upper_letter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Position by position through the password's terminator, at most 67
// places, letters without regard to case: a longer answer, or a beginning
// of the password, is wrong. Cells of `answer` past its end count as NUL.
bool password_matches(std::span<const char> answer, const PasswordSlot& password);

}  // namespace tq::formats
