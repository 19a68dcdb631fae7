/*
 * Converts between the bytes of a menu file and a MenuTable. Decoding cuts the text at the end
 * mark, then read_line fills title and command in turn, moving one shared position past each line.
 * Whole tables and single appended entries are both written through encode_menu_entry, so their
 * lines have the same form.
 */
#include "formats/menu_file.h"

#include <algorithm>

namespace tq::formats {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfFile = '\x1a';

// Pre: `pos` is at the start of a line of `bytes`.
// Stores the line into `field` (cut at its width) and moves `pos` past the
// LF. Returns false when the file ended inside the line, with no LF.
template <std::size_t N>
bool read_line(std::string_view bytes, std::size_t& pos, std::array<char, N>& field) {
  const std::size_t line_feed = bytes.find(kLineFeed, pos);
  const bool ended = line_feed == std::string_view::npos;
  std::string_view line = bytes.substr(pos, ended ? std::string_view::npos : line_feed - pos);
  // A CR goes only when an LF follows it; on an unended last line it stays text.
  if (!ended && !line.empty() && line.back() == kCarriageReturn) line.remove_suffix(1);
  set_field_text(field, line);
  pos = ended ? bytes.size() : line_feed + 1;
  return !ended;
}

template <std::size_t N>
void append_field(std::string& out, const std::array<char, N>& field) {
  for (char c : field_text(field)) out += (c == kLineFeed || c == kEndOfFile) ? ' ' : c;
  out += "\r\n";
}

bool holds_nothing(const MenuEntry& entry) {
  return entry.title[0] == '\0' && entry.command[0] == '\0';
}

}  // namespace

MenuTable decode_menu_file(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kEndOfFile));
  MenuTable table{};
  std::size_t pos = 0;
  for (MenuEntry& entry : table) {
    // read_line has stored the partial line before it returns false, so stopping here loses
    // nothing.
    if (!read_line(bytes, pos, entry.title)) break;
    if (!read_line(bytes, pos, entry.command)) break;
  }
  return table;
}

MenuTable decode_menu_file(std::span<const uint8_t> bytes) {
  return decode_menu_file(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int menu_table_length(const MenuTable& table) {
  // Searches from the back: if slot 2 is the last one filled, the distance to rend() is 3; an
  // all-empty table gives 0.
  const auto last = std::find_if_not(table.rbegin(), table.rend(), holds_nothing);
  return static_cast<int>(table.rend() - last);
}

std::string encode_menu_table(const MenuTable& table) {
  std::string out;
  const int length = menu_table_length(table);
  for (int k = 0; k < length; ++k) out += encode_menu_entry(table[static_cast<std::size_t>(k)]);
  return out;
}

std::string encode_menu_entry(const MenuEntry& entry) {
  std::string out;
  if (entry.title[0] == '\0' && entry.command[0] != '\0') {
    out += std::string(kNoTitle) + "\r\n";
  } else {
    append_field(out, entry.title);
  }
  append_field(out, entry.command);
  return out;
}

std::string append_menu_entry(std::string_view file, const MenuEntry& entry) {
  // With no end mark find gives npos, the largest size_t, so min picks the file's size.
  const std::size_t end = std::min(file.find(kEndOfFile), file.size());
  std::string out(file.substr(0, end));
  // An empty file gets no line end here, since that would read back as an empty title.
  if (!out.empty() && out.back() != kLineFeed) out += "\r\n";
  out += encode_menu_entry(entry);
  out += file.substr(end);
  return out;
}

}  // namespace tq::formats
