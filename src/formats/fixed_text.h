// Text in a fixed-width character field of a record, zero-filled after the
// text. A text that fills the whole field has no terminator inside it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tq::formats {

// The field's text: up to its first zero byte, or the whole field.
template <std::size_t N>
std::string field_text(const std::array<char, N>& field) {
  return std::string(field.begin(), std::find(field.begin(), field.end(), '\0'));
}

// Stores the first `width` characters of `text` (at most N) and zeroes the
// rest of the field.
template <std::size_t N>
void set_field_text(std::array<char, N>& field, std::string_view text, std::size_t width = N) {
  field.fill('\0');
  std::copy_n(text.begin(), std::min({text.size(), width, N}), field.begin());
}

}  // namespace tq::formats
