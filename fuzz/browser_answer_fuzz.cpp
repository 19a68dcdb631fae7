// The reader of tqdos.inf over any text: an answer is the file's first line,
// a path that fits setup's 80-cell input buffer with its terminator, and
// holds nothing that could end a line or a command.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/directory_popup.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto answer = tq::common::browser_answer(text);
  if (!answer) return 0;
  TQ_FUZZ_CHECK(!answer->empty());
  TQ_FUZZ_CHECK(answer->size() < tq::common::kInputCells);
  TQ_FUZZ_CHECK(text.substr(0, answer->size()) == *answer);
  for (char c : *answer) TQ_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  // Only a line end, or a CR before it, or the end of the text follows.
  const std::string_view rest = text.substr(answer->size());
  TQ_FUZZ_CHECK(rest.empty() || rest.front() == '\n' || rest.front() == '\r');
  return 0;
}
