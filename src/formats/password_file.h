// The password slots and tqpass.dat: four 70-byte fields, each through the
// byte transform and followed by the integrity marker, 284 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tq::formats {

inline constexpr std::size_t kPasswordWidth = 70;
inline constexpr std::size_t kPasswordSlotCount = 4;
inline constexpr std::size_t kPasswordFileSize = kPasswordSlotCount * (kPasswordWidth + 1);

// Follows every field; a hand-edited or damaged file is caught by it.
inline constexpr uint8_t kIntegrityMarker = 0xA5;

// A locked slot is 60 of this character: the line input field stores no key
// above 127, so no answer can match it.
inline constexpr char kLockOutChar = static_cast<char>(0xFE);
inline constexpr std::size_t kLockOutLength = 60;

// The text, then NUL bytes to the 70th; a first byte of NUL is an empty slot.
using PasswordSlot = std::array<char, kPasswordWidth>;
// In file order: the exit, run, submenu and setup passwords (kinds 1 to 4).
using PasswordSlots = std::array<PasswordSlot, kPasswordSlotCount>;

// Accepts any bytes; the first 284 are the file, further bytes are ignored.
// Gives no slots (the file was tampered with) when the file is short, when a
// marker byte differs, or when a field holds an LF, CR or Ctrl-Z, which a
// text-mode read would not pass through as part of the field.
std::optional<PasswordSlots> decode_password_file(std::span<const uint8_t> bytes);

// The 284 bytes of tqpass.dat, all 70 bytes of every slot transformed.
// Refuses (nullopt) slots holding a byte whose stored form would be an LF,
// CR or Ctrl-Z (only bytes above 127 can be one), since that file would not
// read back.
std::optional<std::array<uint8_t, kPasswordFileSize>> encode_password_file(
    const PasswordSlots& slots);

// Four slots that no answer can match, for a missing or refused file.
PasswordSlots locked_password_slots();

// Zeroes every byte after the slot's first NUL.
void clean_slot(PasswordSlot& slot);

// Zeroes memory that held a password or its stored form, in a way that the
// compiler may not leave out as a dead store.
void wipe_secret(std::span<char> bytes);
void wipe_secret(std::span<uint8_t> bytes);
void wipe_secret(PasswordSlots& slots);

}  // namespace tq::formats
