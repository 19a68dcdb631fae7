// The tqpass.dat reader and writer over any bytes: an accepted file is
// written back byte for byte; any four slots are either refused or written
// as a text-mode safe file that reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/password_file.h"
#include "formats/password_transform.h"
#include "fuzz_check.h"

using namespace tq::formats;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (const auto slots = decode_password_file(bytes)) {
    const auto written = encode_password_file(*slots);
    TQ_FUZZ_CHECK(written.has_value());
    TQ_FUZZ_CHECK(std::equal(written->begin(), written->end(), bytes.begin()));
  }

  PasswordSlots slots{};
  for (std::size_t i = 0; i < size && i < kPasswordSlotCount * kPasswordWidth; ++i) {
    slots[i / kPasswordWidth][i % kPasswordWidth] = static_cast<char>(data[i]);
  }
  const auto file = encode_password_file(slots);
  if (file) {
    TQ_FUZZ_CHECK(std::all_of(file->begin(), file->end(), is_text_mode_safe));
    TQ_FUZZ_CHECK(decode_password_file(*file) == slots);
  } else {
    const bool any_unstorable = std::any_of(slots.begin(), slots.end(), [](const auto& slot) {
      return std::any_of(slot.begin(), slot.end(), [](char c) {
        return !is_storable_password_byte(static_cast<uint8_t>(c));
      });
    });
    TQ_FUZZ_CHECK(any_unstorable);
  }
  return 0;
}
