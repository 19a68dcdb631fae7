// The tqm.cfg reader over any bytes: writing what it read gives the file's
// first 49 bytes back, FFh for each byte a short file lacks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/menu_config.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tq::formats::kConfigFileSize;
  const std::span<const uint8_t> bytes(data, size);
  const auto written = tq::formats::encode_config(tq::formats::decode_config(bytes));
  for (std::size_t i = 0; i < kConfigFileSize; ++i) {
    TQ_FUZZ_CHECK(written[i] == (i < size ? data[i] : 0xFF));
  }
  return 0;
}
