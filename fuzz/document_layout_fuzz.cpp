// READ.EXE's layout of any document: the display lines take every byte but
// the line ends once, in order; none is wider than the screen once its tabs
// are expanded, and a line goes on into the next only when it is full; a
// rendered row shows the line's bytes in order, blanks after them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "read/document.h"

using namespace tq::read;

namespace {

int width_of(const std::string& text, const DisplayLine& line) {
  int column = 0;
  for (size_t i = 0; i < line.length; ++i)
    column += text[line.offset + i] == '\t' ? kTabWidth - column % kTabWidth : 1;
  return column;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const Document doc = lay_out_document(text);
  TQ_FUZZ_CHECK(doc.text == text);
  size_t at = 0;
  for (size_t k = 0; k < doc.lines.size(); ++k) {
    const DisplayLine& line = doc.lines[k];
    TQ_FUZZ_CHECK(line.offset == at);
    TQ_FUZZ_CHECK(line.offset + line.length <= text.size());
    TQ_FUZZ_CHECK(text.find('\n', line.offset) >= line.offset + line.length);
    const int width = width_of(text, line);
    TQ_FUZZ_CHECK(width <= kLineColumns);
    at = line.offset + line.length;
    if (at < text.size() && text[at] == '\n') {
      ++at;
    } else if (at < text.size()) {
      TQ_FUZZ_CHECK(width == kLineColumns);  // a continuation follows a full row only
    }

    const auto row = render_line(doc, k);
    size_t column = 0;
    for (size_t i = 0; i < line.length; ++i) {
      const char c = text[line.offset + i];
      if (c == '\t') {
        const size_t next = column + kTabWidth - column % kTabWidth;
        for (; column < next; ++column) TQ_FUZZ_CHECK(row[column] == ' ');
      } else {
        TQ_FUZZ_CHECK(row[column++] == static_cast<uint8_t>(c));
      }
    }
    for (; column < row.size(); ++column) TQ_FUZZ_CHECK(row[column] == ' ');
  }
  TQ_FUZZ_CHECK(at == text.size());
  const auto past = render_line(doc, doc.lines.size());
  for (const uint8_t c : past) TQ_FUZZ_CHECK(c == ' ');
  return 0;
}
