// The menu file reader over any bytes: the table it gives, written and read
// again, is stable, and the rewrite keeps every slot it writes.
#include <cstddef>
#include <cstdint>
#include <optional>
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

// Rewrites `read` and checks that reading the rewrite gives the written slots
// back, in order, and nothing else.
void check_rewrite(const MenuTable& read, std::optional<int> leave_out) {
  const std::string file = encode_menu_table(read, leave_out);
  const MenuTable again = decode_menu_file(file);
  TQ_FUZZ_CHECK(encode_menu_table(again, std::nullopt) == file);

  std::size_t next = 0;
  for (int k = 0; k < tq::formats::kGridSlots; ++k) {
    if (leave_out == k) ++k;
    const auto& entry = read[static_cast<std::size_t>(k)];
    if (entry.title[0] == '\0' || entry.command[0] == '\0') break;
    TQ_FUZZ_CHECK(again[next].title_text() == entry.title_text());
    TQ_FUZZ_CHECK(again[next].command_text() == entry.command_text());
    ++next;
  }
  for (; next < again.size(); ++next) TQ_FUZZ_CHECK(again[next] == tq::formats::MenuEntry{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const MenuTable table = decode_menu_file(bytes);
  for (const auto& entry : table) {
    TQ_FUZZ_CHECK(!holds_line_breaks(entry.title_text()));
    TQ_FUZZ_CHECK(!holds_line_breaks(entry.command_text()));
  }
  check_rewrite(table, std::nullopt);
  // The first byte also picks a slot to leave out, 0 to 24 (or none).
  if (size > 0)
    check_rewrite(table, data[0] % 26 == 25 ? std::nullopt : std::optional<int>(data[0] % 26));
  return 0;
}
