/*
 * Converts line ends between LF in memory and CR LF in the file, keeping no state between calls:
 * decode_text reports how far it got in both spans, and the caller resumes from there.
 */
#include "platform/disk/disk_text_mode.h"

namespace tq::platform {

void encode_text(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
  out.reserve(out.size() + bytes.size() + bytes.size() / 16);
  for (const uint8_t b : bytes) {
    if (b == '\n') out.push_back('\r');
    out.push_back(b);
  }
}

TextDecodeStep decode_text(std::span<const uint8_t> raw, bool more_follows,
                           std::span<uint8_t> out) {
  TextDecodeStep step;
  while (step.consumed < raw.size() && step.produced < out.size()) {
    const uint8_t b = raw[step.consumed];
    if (b == kTextEndMark) {
      step.end_mark = true;
      break;
    }
    if (b == '\r') {
      const bool have_next = step.consumed + 1 < raw.size();
      // With more to follow, "A" CR gives consumed 1 and produced 1; the caller must offer the CR
      // again with the next bytes. At the end of input it is copied as it stands.
      if (!have_next && more_follows) break;
      if (have_next && raw[step.consumed + 1] == '\n') {
        out[step.produced++] = '\n';
        step.consumed += 2;
        continue;
      }
    }
    out[step.produced++] = b;
    ++step.consumed;
  }
  return step;
}

}  // namespace tq::platform
