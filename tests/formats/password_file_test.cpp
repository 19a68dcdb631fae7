/*
 * Checks the password file: four slots of 70 characters, stored through encode_password_byte, with
 * kIntegrityMarker behind each slot. That puts slot k at offset 71 * k and the markers at 70, 141,
 * 212 and 283, 284 bytes in total. Encoding gives no value when a stored byte would be LF, CR or
 * Ctrl-Z; decoding gives none when it meets such a byte in a field, a wrong marker or a short
 * file. Several tests start from sample_file and alter it.
 */
#include "formats/password_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "formats/password_transform.h"

namespace tq::formats {
namespace {

// Pads with zeros and cuts text longer than a slot; comparisons of whole slots rely on that
// padding.
PasswordSlot slot_of(const std::string& text) {
  PasswordSlot slot{};
  std::copy_n(text.begin(), std::min(text.size(), slot.size()), slot.begin());
  return slot;
}

PasswordSlots sample_slots() {
  return {slot_of("Exit"), slot_of(""), slot_of("run me 123"), slot_of(std::string(66, 'S'))};
}

std::vector<uint8_t> sample_file() {
  // The sample passwords hold none of the refused bytes, so the optional has a value.
  const auto file = encode_password_file(sample_slots());
  return {file->begin(), file->end()};
}

bool is_text_mode_byte(uint8_t b) {
  return b == 0x0A || b == 0x0D || b == 0x1A;
}

TEST(PasswordTransform, EveryByteRoundTripsAndOnlyThreeHighBytesAreUnstorable) {
  std::vector<int> unstorable;
  // Marks the stored values already used; 256 inputs without a repeat make the mapping one-to-one.
  std::array<bool, 256> seen{};
  for (int b = 0; b < 256; ++b) {
    const auto plain = static_cast<uint8_t>(b);
    const uint8_t stored = encode_password_byte(plain);
    EXPECT_EQ(decode_password_byte(stored), plain) << b;
    EXPECT_FALSE(seen[stored]) << "two bytes store as " << int{stored};
    seen[stored] = true;
    if (is_text_mode_byte(stored)) unstorable.push_back(b);
  }
  // These are plain values; their stored forms are the three bytes that is_text_mode_byte picks
  // out.
  EXPECT_EQ(unstorable, (std::vector<int>{0xA0, 0xC7, 0xF7}));
  EXPECT_NE(encode_password_byte(0), 0);
}

TEST(PasswordFile, WrittenAndReadBackGivesTheSamePasswords) {
  // Spreads the codes 1 to 127 over two slots, 64 in the first: i = 63 puts 64 at [0][63], i = 64
  // puts 65 at [1][0], and i = 126 puts 127 at [1][62].
  PasswordSlots every_typable{};
  for (std::size_t i = 0; i < 127; ++i) {
    every_typable[i / 64][i % 64] = static_cast<char>(i + 1);
  }
  for (const PasswordSlots& slots : {sample_slots(), PasswordSlots{}, every_typable}) {
    const auto file = encode_password_file(slots);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(std::count_if(file->begin(), file->end(), is_text_mode_byte), 0);
    for (std::size_t marker : {70u, 141u, 212u, 283u}) EXPECT_EQ((*file)[marker], kIntegrityMarker);
    EXPECT_EQ(decode_password_file(*file), slots);
  }
}

TEST(PasswordFile, EncoderRefusesBytesThatWouldNotReadBack) {
  for (char bad : {'\xA0', '\xC7', '\xF7'}) {
    PasswordSlots slots = sample_slots();
    // The last character of the last slot, file offset 3 * 71 + 69 = 282, so the check has to
    // reach the very end.
    slots[3][69] = bad;
    EXPECT_FALSE(encode_password_file(slots).has_value()) << int{static_cast<uint8_t>(bad)};
  }
}

struct TamperCase {
  const char* name;
  std::size_t offset;  // byte to change, or the length to cut the file to
  int value;           // new byte, or -1 to cut
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TamperCase& c, std::ostream* os) {
  *os << c.name;
}

class PasswordFileTampered : public testing::TestWithParam<TamperCase> {};

TEST_P(PasswordFileTampered, GivesNoSlots) {
  std::vector<uint8_t> file = sample_file();
  const TamperCase& c = GetParam();
  if (c.value < 0) {
    file.resize(c.offset);
  } else {
    file[c.offset] = static_cast<uint8_t>(c.value);
  }
  EXPECT_FALSE(decode_password_file(file).has_value());
}

// Cutting to 283 bytes takes off just the last marker. Offset 5 lies in slot 0, 100 is index 29 of
// slot 1 (71 + 29), and 282 is the last character of slot 3.
INSTANTIATE_TEST_SUITE_P(Cases, PasswordFileTampered,
                         testing::Values(TamperCase{"empty", 0, -1}, TamperCase{"short", 283, -1},
                                         TamperCase{"first_marker", 70, 0x00},
                                         TamperCase{"second_marker", 141, 0xA4},
                                         TamperCase{"third_marker", 212, 0x0A},
                                         TamperCase{"last_marker", 283, 0xFF},
                                         TamperCase{"line_feed_in_a_field", 5, 0x0A},
                                         TamperCase{"carriage_return_in_a_field", 100, 0x0D},
                                         TamperCase{"ctrl_z_in_a_field", 282, 0x1A}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordFile, ChangedFieldWithIntactMarkersDecodesToAnotherPassword) {
  std::vector<uint8_t> file = sample_file();
  // The markers do not depend on the password bytes, so a validly stored character can be swapped
  // without touching them.
  file[0] = encode_password_byte('Q');
  file.push_back(0x42);  // bytes after the 284th are not read
  const auto slots = decode_password_file(file);
  ASSERT_TRUE(slots.has_value());
  EXPECT_EQ((*slots)[0], slot_of("Qxit"));
  EXPECT_EQ((*slots)[3], sample_slots()[3]);
}

TEST(PasswordSlots, LockedSlotsHoldSixtyUntypableCharacters) {
  for (const PasswordSlot& slot : locked_password_slots()) {
    EXPECT_EQ(slot, slot_of(std::string(60, kLockOutChar)));
  }
  // The cast is needed where char is signed, as the value would then compare as negative.
  EXPECT_GT(static_cast<uint8_t>(kLockOutChar), 127);
}

TEST(PasswordSlots, CleanSlotZeroesEverythingAfterTheFirstNul) {
  // Without the length 5 the string would end at the NUL, and there would be no "cd" to clear.
  PasswordSlot slot = slot_of(std::string("ab\0cd", 5));
  slot[69] = 'z';
  clean_slot(slot);
  EXPECT_EQ(slot, slot_of("ab"));
}

}  // namespace
}  // namespace tq::formats
