/*
 * Gathers a file's text in chunks until it ends, a read fails or the limit is reached, then tries
 * one byte more to learn whether text was left out.
 */
#include "read/document_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace tq::read {

using platform::FileMode;
using platform::OpenMode;

std::optional<DocumentText> read_document_text(platform::Disk& disk, std::string_view name,
                                               size_t limit) {
  const auto handle = disk.open(name, OpenMode::read, FileMode::text);
  if (!handle) return std::nullopt;
  DocumentText doc;
  std::array<uint8_t, 16384> chunk{};
  while (doc.text.size() < limit) {
    // The last request shrinks to the room left, so the text never exceeds the limit.
    const size_t want = std::min(chunk.size(), limit - doc.text.size());
    const auto got = disk.read(handle.value, std::span<uint8_t>(chunk.data(), want));
    if (!got || got.value == 0) break;
    doc.text.append(reinterpret_cast<const char*>(chunk.data()), got.value);
  }
  if (doc.text.size() >= limit) {
    // A file of exactly `limit` bytes yields nothing here and is not marked as cut.
    const auto more = disk.read(handle.value, std::span<uint8_t>(chunk.data(), 1));
    doc.cut = more && more.value > 0;
  }
  disk.close(handle.value);
  return doc;
}

}  // namespace tq::read
