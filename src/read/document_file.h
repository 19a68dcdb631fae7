// Reading a document from the disk, in text mode, up to a size limit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk/disk.h"

namespace tq::read {

// Enough for any manual; a bigger file is shown up to here, so a stray
// multi-gigabyte file cannot exhaust memory.
inline constexpr size_t kMaxDocumentBytes = size_t{1} << 20;

struct DocumentText {
  std::string text;  // LF line ends; a 1Ah byte has ended the file
  bool cut = false;  // the file goes on past the limit
};

// The text of the file `name` (a DOS path), or nothing when it cannot be
// opened. A read error part-way keeps what was read before it.
std::optional<DocumentText> read_document_text(platform::Disk& disk, std::string_view name,
                                               size_t limit = kMaxDocumentBytes);

}  // namespace tq::read
