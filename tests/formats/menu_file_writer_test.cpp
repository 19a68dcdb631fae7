/*
 * Checks how encode_menu_table turns a table into file text and how append_menu_entry extends an
 * existing file. full_table and file_of_slots share one numbering, so a case just names the slots
 * it expects in the output. The with_empty helpers blank one field in a copy of the table to make
 * a gap. Several tests decode the written text again, which ties the writer to decode_menu_file:
 * entries have to come back in the expected slots.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/menu_file.h"

namespace tq::formats {
namespace {

// A table whose slots 0 to n-1 hold "T<k>" / "C:\P<k>.EXE".
MenuTable full_table(int n = kMenuSlots) {
  MenuTable table{};
  for (int k = 0; k < n; ++k) {
    table[static_cast<std::size_t>(k)].set_title("T" + std::to_string(k));
    table[static_cast<std::size_t>(k)].set_command("C:\\P" + std::to_string(k) + ".EXE");
  }
  return table;
}

// The file that holds the slots `slots` of full_table(), in that order.
std::string file_of_slots(const std::vector<int>& slots) {
  // Built by hand rather than through the encoder, so an encoder mistake cannot hide on both
  // sides.
  std::string file;
  for (int k : slots) {
    file += "T" + std::to_string(k) + "\r\nC:\\P" + std::to_string(k) + ".EXE\r\n";
  }
  return file;
}

// `to` is excluded: range(0, 5) gives 0, 1, 2, 3, 4.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int k = from; k < to; ++k) v.push_back(k);
  return v;
}

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// leave_out is the slot to skip, or nullopt for none; written lists the slot numbers expected in
// the file, in order.
struct WriterCase {
  const char* name;
  MenuTable table;
  std::optional<int> leave_out;
  std::vector<int> written;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const WriterCase& c, std::ostream* os) {
  *os << c.name;
}

// Clears the title alone; the command stays, and the slot must still count as empty.
MenuTable with_empty_title(MenuTable table, int k) {
  table[static_cast<std::size_t>(k)].title.fill('\0');
  return table;
}

MenuTable with_empty_command(MenuTable table, int k) {
  table[static_cast<std::size_t>(k)].command.fill('\0');
  return table;
}

class MenuFileWriter : public testing::TestWithParam<WriterCase> {};

TEST_P(MenuFileWriter, WritesTheKeptSlotsInOrder) {
  const WriterCase& c = GetParam();
  EXPECT_EQ(encode_menu_table(c.table, c.leave_out), file_of_slots(c.written));
}

// Writing stops at the first slot with an empty title or command. Slots 0 to 23 are the normal
// range, and slot 24 is used just when 23 is left out: that gives 0 to 22 plus 24, again 24
// entries. Leaving out 22 gives 0 to 21 plus 23, so 23 entries, and slot 24 still stays out.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuFileWriter,
    testing::Values(
        WriterCase{"empty_table_gives_an_empty_file", MenuTable{}, std::nullopt, {}},
        WriterCase{"empty_slot_0_gives_an_empty_file",
                   with_empty_title(full_table(), 0),
                   std::nullopt,
                   {}},
        WriterCase{"three_entries", full_table(3), std::nullopt, {0, 1, 2}},
        WriterCase{"left_out_slot_is_skipped", full_table(3), 1, {0, 2}},
        WriterCase{"leaving_out_the_last_entry", full_table(3), 2, {0, 1}},
        WriterCase{"empty_title_in_the_middle_drops_the_rest", with_empty_title(full_table(), 5),
                   std::nullopt, range(0, 5)},
        WriterCase{"empty_command_in_the_middle_drops_the_rest",
                   with_empty_command(full_table(), 5), std::nullopt, range(0, 5)},
        WriterCase{"at_most_24_entries", full_table(), std::nullopt, range(0, 24)},
        WriterCase{"slot_24_when_23_is_left_out", full_table(), 23, concat(range(0, 23), {24})},
        WriterCase{"empty_slot_24_when_23_is_left_out", full_table(24), 23, range(0, 23)},
        WriterCase{"slot_24_not_when_22_is_left_out", full_table(), 22, concat(range(0, 22), {23})},
        WriterCase{"left_out_slot_24_changes_nothing", full_table(), 24, range(0, 24)}),
    [](const auto& info) { return std::string(info.param.name); });

// Full fields have no terminator, so the encoder has to stop at the field width.
TEST(MenuFileWriterFields, FieldsThatFillTheirWidthAreWrittenWhole) {
  MenuTable table{};
  table[0].set_title(std::string(17, 'T'));
  table[0].set_command(std::string(80, 'C'));
  EXPECT_EQ(encode_menu_table(table, std::nullopt),
            std::string(17, 'T') + "\r\n" + std::string(80, 'C') + "\r\n");
}

TEST(MenuFileWriterFields, LineFeedAndCtrlZInAFieldAreWrittenAsSpaces) {
  MenuTable table = full_table(2);
  // Written as they are, the LF would split the title into two lines and the Ctrl-Z would end the
  // file when it is read.
  table[0].set_title(
      "A\nB\x1a"
      "C");
  const std::string file = encode_menu_table(table, std::nullopt);
  EXPECT_EQ(file, "A B C\r\nC:\\P0.EXE\r\n" + file_of_slots({1}));
  // The second entry would not be found in slot 1 if a replaced character still acted as a line
  // end or end mark.
  EXPECT_EQ(decode_menu_file(file)[1], table[1]);
}

TEST(MenuFileWriterRoundTrip, WrittenTableReadsBackTheSame) {
  // 24 entries, since a 25th would not be written.
  MenuTable table = full_table(24);
  table[3].set_title(std::string(17, 'x'));
  table[7].set_command(std::string(80, 'y'));
  // A single blank is not an empty title, so writing does not stop at slot 9.
  table[9].set_title(" ");
  // Written as "C:\X" CR CR LF; reading takes off one CR with the LF and keeps the other.
  table[11].set_command("C:\\X\r");
  EXPECT_EQ(decode_menu_file(encode_menu_table(table, std::nullopt)), table);
}

TEST(MenuFileAppend, TheEntryGoesBehindTheLastLineEndedAndBeforeTheEndMark) {
  MenuEntry e;
  e.set_title(" A b ");
  e.set_command("C:\\X.EXE");
  const std::string added = " A b \r\nC:\\X.EXE\r\n";
  struct Case {
    const char* name;
    std::string file;
    std::string result;
  };
  // An unfinished last line gets its CR LF first, or the new title would join the "C". The end
  // mark moves behind the new entry, because what follows it is not read.
  const Case cases[] = {
      {"no file yet", "", added},
      {"ended lines", "T\r\nC\r\n", "T\r\nC\r\n" + added},
      {"a last line without its end", "T\r\nC", "T\r\nC\r\n" + added},
      {"LF line ends", "T\nC\n", "T\nC\n" + added},
      {"an end mark", "T\r\nC\r\n\x1a", "T\r\nC\r\n" + added + "\x1a"},
      {"an end mark right after the last line", "T\r\nC\x1a", "T\r\nC\r\n" + added + "\x1a"},
      {"only an end mark", "\x1a", added + "\x1a"},
  };
  for (const Case& c : cases) {
    const std::string out = append_menu_entry(c.file, e);
    EXPECT_EQ(out, c.result) << c.name;
    // Read back, the new entry follows the old one at once.
    const MenuTable t = decode_menu_file(out);
    // Searches the old file, not the result, as the added command holds a C too.
    const int at = c.file.find('C') == std::string::npos ? 0 : 1;
    EXPECT_EQ(t[static_cast<size_t>(at)], e) << c.name;
  }
}

// Lines are paired by position, so without the empty line the command would be read back as a
// title.
TEST(MenuFileAppend, AnEmptyTitleIsAnEmptyLine) {
  MenuEntry e;
  e.set_command("C:\\X.EXE");
  EXPECT_EQ(encode_menu_entry(e), "\r\nC:\\X.EXE\r\n");
}

}  // namespace
}  // namespace tq::formats
