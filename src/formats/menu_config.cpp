/*
 * Converts a MenuConfig to and from its fixed byte record, with both functions going through the
 * same offsets so that reading and writing stay in step.
 */
#include "formats/menu_config.h"

#include "formats/bytes.h"

namespace tq::formats {
namespace {

// The command fills bytes 0 to 44, so the single-byte fields start at 45 and the last, at 48, ends
// the 49-byte record.
constexpr std::size_t kBlankDelayOffset = 45;
constexpr std::size_t kDoubleClickOffset = 46;
constexpr std::size_t kSlideOffset = 47;
constexpr std::size_t kDirectionOffset = 48;

}  // namespace

MenuConfig decode_config(std::span<const uint8_t> bytes) {
  MenuConfig config;
  for (std::size_t i = 0; i < kSpecialCommandWidth; ++i) {
    config.command[i] = static_cast<char>(byte_or_ff(bytes, i));
  }
  // A missing byte, FFh, becomes -1 here, so a file cut before this field leaves the blanker off.
  config.blank_delay = static_cast<int8_t>(byte_or_ff(bytes, kBlankDelayOffset));
  config.double_click = byte_or_ff(bytes, kDoubleClickOffset);
  config.slide = byte_or_ff(bytes, kSlideOffset);
  config.menu_direction = byte_or_ff(bytes, kDirectionOffset);
  return config;
}

std::array<uint8_t, kConfigFileSize> encode_config(const MenuConfig& config) {
  std::array<uint8_t, kConfigFileSize> out{};
  for (std::size_t i = 0; i < kSpecialCommandWidth; ++i) {
    out[i] = static_cast<uint8_t>(config.command[i]);
  }
  out[kBlankDelayOffset] = static_cast<uint8_t>(config.blank_delay);
  out[kDoubleClickOffset] = config.double_click;
  out[kSlideOffset] = config.slide;
  out[kDirectionOffset] = static_cast<uint8_t>(config.menu_direction & 0xFF);
  return out;
}

}  // namespace tq::formats
