// Text mode of a file handle, as the DOS C library does it: LF written as
// CR LF; on reading CR LF arrives as LF, a lone CR stays, and a 1Ah byte
// ends the file. Pure byte transforms, used by the disk's read and write.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tq::platform {

inline constexpr uint8_t kTextEndMark = 0x1A;

// Appends `bytes` to `out` with every LF written as CR LF.
void encode_text(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);

struct TextDecodeStep {
  size_t consumed = 0;    // bytes of `raw` used up
  size_t produced = 0;    // bytes written to `out`
  bool end_mark = false;  // stopped at a 1Ah (not consumed)
};

// Decodes from `raw` into `out` until either is used up or a 1Ah is met.
// A CR that is the last byte of `raw` is left unconsumed when `more_follows`,
// since only the next byte tells whether it starts a line end.
TextDecodeStep decode_text(std::span<const uint8_t> raw, bool more_follows, std::span<uint8_t> out);

}  // namespace tq::platform
