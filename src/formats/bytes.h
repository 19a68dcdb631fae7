// Byte views over file contents, shared by the decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tq::formats {

// A view of the same characters as bytes; it lives no longer than `text`.
inline std::span<const uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The byte at `offset`, or FFh past the end: reading past the end of a DOS
// file gives -1, and the settings readers store its low byte.
inline uint8_t byte_or_ff(std::span<const uint8_t> bytes, std::size_t offset) {
  return offset < bytes.size() ? bytes[offset] : uint8_t{0xFF};
}

}  // namespace tq::formats
