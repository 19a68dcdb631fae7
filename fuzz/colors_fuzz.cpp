// The colors.inf reader over any bytes: writing what it read gives the
// file's first 21 bytes back, FFh for each byte a short file lacks.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/color_set.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tq::formats::kColorsFileSize;
  tq::formats::MenuColors colors = tq::formats::kBuiltinColors;
  tq::formats::decode_colors(std::span<const uint8_t>(data, size), colors);
  const auto written = tq::formats::encode_colors(colors);
  for (std::size_t i = 0; i < kColorsFileSize; ++i) {
    TQ_FUZZ_CHECK(written[i] == (i < size ? data[i] : 0xFF));
  }
  return 0;
}
