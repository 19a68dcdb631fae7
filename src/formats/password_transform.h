// The byte transform of tqpass.dat: e = 3Bh * b + 2Dh (mod 256), read back
// with b = F3h * (e - 2Dh) (mod 256), F3h being the inverse of 3Bh.
//
// The file is read and written in text mode, so no stored byte may be an LF,
// a CR or a Ctrl-Z. The transform is a permutation of all 256 values, so
// three bytes must map onto those three; the constants are chosen so that
// those are A0h, C7h and F7h, bytes above 127 that the line input field
// never stores in a password. The odd addend leaves no byte mapped to itself,
// so the NULs after a password do not show as zeros in the file.
#pragma once

#include <cstdint>

namespace tq::formats {

inline constexpr uint8_t kTransformMultiplier = 0x3B;
inline constexpr uint8_t kTransformInverse = 0xF3;
inline constexpr uint8_t kTransformAddend = 0x2D;

constexpr uint8_t encode_password_byte(uint8_t plain) {
  return static_cast<uint8_t>(plain * kTransformMultiplier + kTransformAddend);
}

constexpr uint8_t decode_password_byte(uint8_t stored) {
  return static_cast<uint8_t>((stored - kTransformAddend) * kTransformInverse);
}

// A byte that survives a DOS text-mode read and write unchanged.
constexpr bool is_text_mode_safe(uint8_t byte) {
  return byte != 0x0A && byte != 0x0D && byte != 0x1A;
}

// A byte that may be stored in tqpass.dat: its encoding is text-mode safe.
constexpr bool is_storable_password_byte(uint8_t plain) {
  return is_text_mode_safe(encode_password_byte(plain));
}

namespace transform_checks {

constexpr bool every_byte_round_trips() {
  for (int b = 0; b < 256; ++b) {
    if (decode_password_byte(encode_password_byte(static_cast<uint8_t>(b))) != b) return false;
  }
  return true;
}

constexpr bool every_typable_byte_is_storable() {
  for (int b = 0; b < 0x80; ++b) {
    if (!is_storable_password_byte(static_cast<uint8_t>(b))) return false;
  }
  return true;
}

constexpr bool no_byte_maps_to_itself() {
  for (int b = 0; b < 256; ++b) {
    if (encode_password_byte(static_cast<uint8_t>(b)) == b) return false;
  }
  return true;
}

static_assert(static_cast<uint8_t>(kTransformMultiplier * kTransformInverse) == 1);
static_assert(every_byte_round_trips());
static_assert(every_typable_byte_is_storable());
static_assert(no_byte_maps_to_itself());

}  // namespace transform_checks
}  // namespace tq::formats
