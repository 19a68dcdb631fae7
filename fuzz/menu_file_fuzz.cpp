// The menu file reader over any bytes: the table it gives, written and read
// again, is stable, and the rewrite keeps every slot.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/menu_file.h"
#include "fuzz_check.h"

using tq::formats::decode_menu_file;
using tq::formats::encode_menu_table;
using tq::formats::MenuTable;

namespace {

bool holds_line_breaks(const std::string& text) {
  return text.find('\n') != std::string::npos || text.find('\x1a') != std::string::npos;
}

// Rewrites `read` and checks that reading the rewrite gives every slot
// back, in place, an entry with a command and no title under the title " ".
void check_rewrite(const MenuTable& read) {
  const std::string file = encode_menu_table(read);
  const MenuTable again = decode_menu_file(file);
  TQ_FUZZ_CHECK(encode_menu_table(again) == file);
  for (std::size_t k = 0; k < read.size(); ++k) {
    const auto& entry = read[k];
    const bool untitled = entry.title[0] == '\0' && entry.command[0] != '\0';
    TQ_FUZZ_CHECK(again[k].title_text() == (untitled ? " " : entry.title_text()));
    TQ_FUZZ_CHECK(again[k].command_text() == entry.command_text());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const MenuTable table = decode_menu_file(bytes);
  for (const auto& entry : table) {
    TQ_FUZZ_CHECK(!holds_line_breaks(entry.title_text()));
    TQ_FUZZ_CHECK(!holds_line_breaks(entry.command_text()));
  }
  check_rewrite(table);
  return 0;
}
