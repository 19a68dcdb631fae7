/*
 * Converts the password slots to and from their stored form, and fills, tidies and wipes slots in
 * memory. Decoding and encoding are all or nothing: one refused byte in any slot gives nullopt,
 * not a partial result. Both test the stored form of a byte, decoding before it undoes the
 * transform.
 */
#include "formats/password_file.h"

#include <string.h>

#include <algorithm>

#include "formats/password_transform.h"

namespace tq::formats {
namespace {

// A field and its marker take 71 bytes: slot 1 is bytes 71 to 140, its marker byte 141.
constexpr std::size_t kFieldStride = kPasswordWidth + 1;

static_assert(kPasswordFileSize == 284);
static_assert(is_text_mode_safe(kIntegrityMarker));
static_assert(static_cast<uint8_t>(kLockOutChar) > 127);

}  // namespace

std::optional<PasswordSlots> decode_password_file(std::span<const uint8_t> bytes) {
  // After this check the largest index used below, 3 * 71 + 70 = 283, lies inside the span.
  if (bytes.size() < kPasswordFileSize) return std::nullopt;
  PasswordSlots slots{};
  for (std::size_t s = 0; s < kPasswordSlotCount; ++s) {
    const auto field = bytes.subspan(s * kFieldStride, kPasswordWidth);
    if (bytes[s * kFieldStride + kPasswordWidth] != kIntegrityMarker) return std::nullopt;
    if (!std::all_of(field.begin(), field.end(), is_text_mode_safe)) return std::nullopt;
    std::transform(field.begin(), field.end(), slots[s].begin(),
                   [](uint8_t b) { return static_cast<char>(decode_password_byte(b)); });
  }
  return slots;
}

std::optional<std::array<uint8_t, kPasswordFileSize>> encode_password_file(
    const PasswordSlots& slots) {
  std::array<uint8_t, kPasswordFileSize> out{};
  for (std::size_t s = 0; s < kPasswordSlotCount; ++s) {
    for (std::size_t i = 0; i < kPasswordWidth; ++i) {
      const auto plain = static_cast<uint8_t>(slots[s][i]);
      if (!is_storable_password_byte(plain)) return std::nullopt;
      out[s * kFieldStride + i] = encode_password_byte(plain);
    }
    out[s * kFieldStride + kPasswordWidth] = kIntegrityMarker;
  }
  return out;
}

PasswordSlots locked_password_slots() {
  PasswordSlots slots{};
  // The last 10 bytes stay NUL, so a locked slot is still a terminated text.
  for (PasswordSlot& slot : slots) std::fill_n(slot.begin(), kLockOutLength, kLockOutChar);
  return slots;
}

void clean_slot(PasswordSlot& slot) {
  // Without a NUL, find gives end() and the fill does nothing, so a full 70-character slot stays
  // whole.
  std::fill(std::find(slot.begin(), slot.end(), '\0'), slot.end(), '\0');
}

void wipe_secret(std::span<char> bytes) {
  explicit_bzero(bytes.data(), bytes.size());
}

void wipe_secret(std::span<uint8_t> bytes) {
  explicit_bzero(bytes.data(), bytes.size());
}

void wipe_secret(PasswordSlots& slots) {
  for (PasswordSlot& slot : slots) wipe_secret(std::span<char>(slot));
}

}  // namespace tq::formats
