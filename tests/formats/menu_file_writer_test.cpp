/*
 * Checks the text a menu table is written as: two CR LF ended lines for an entry, title then
 * command, in slot order. The expected files are put together by hand from the same "T<k>" and
 * "C:\P<k>.EXE" pattern that fills the tables, so the helpers must change together. Whole tables
 * are compared in the parameterised cases; the tests behind them cover full-width fields, control
 * characters, a round trip through the decoder and an entry appended to a file that already has
 * text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "formats/menu_file.h"

namespace tq::formats {
namespace {

// A table whose slots 0 to n-1 hold "T<k>" / "C:\P<k>.EXE".
MenuTable full_table(int n = kMenuSlots) {
  // Value-initialised, so the slots from n on hold nothing and are not expected in the written
  // file.
  MenuTable table{};
  for (int k = 0; k < n; ++k) {
    table[static_cast<std::size_t>(k)].set_title("T" + std::to_string(k));
    table[static_cast<std::size_t>(k)].set_command("C:\\P" + std::to_string(k) + ".EXE");
  }
  return table;
}

// The file that holds the slots `slots` of full_table(), in that order.
std::string file_of_slots(const std::vector<int>& slots) {
  std::string file;
  for (int k : slots) {
    file += "T" + std::to_string(k) + "\r\nC:\\P" + std::to_string(k) + ".EXE\r\n";
  }
  return file;
}

// Half open: range(6, 25) gives 6 to 24, the slots behind slot 5 of a full table.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int k = from; k < to; ++k) v.push_back(k);
  return v;
}

// The name ends up in the test's own name, so it may hold only letters, digits and underscores,
// and no two cases may share one.
struct WriterCase {
  const char* name;
  MenuTable table;
  std::string written;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const WriterCase& c, std::ostream* os) {
  *os << c.name;
}

// Only the title goes; the command stays, so the slot is still an entry to be written. The table
// is a copy, and the caller's own is left as it was.
MenuTable with_empty_title(MenuTable table, int k) {
  table[static_cast<std::size_t>(k)].title.fill('\0');
  return table;
}

MenuTable with_empty_command(MenuTable table, int k) {
  table[static_cast<std::size_t>(k)].command.fill('\0');
  return table;
}

MenuTable with_empty_slot(MenuTable table, int k) {
  table[static_cast<std::size_t>(k)] = MenuEntry{};
  return table;
}

// The lines of slot k of full_table() with the title line `title`.
std::string slot_titled(int k, const std::string& title) {
  return title + "\r\nC:\\P" + std::to_string(k) + ".EXE\r\n";
}

class MenuFileWriter : public testing::TestWithParam<WriterCase> {};

TEST_P(MenuFileWriter, WritesEveryEntryTheTableHoldsInOrder) {
  const WriterCase& c = GetParam();
  EXPECT_EQ(encode_menu_table(c.table), c.written);
}

// What an empty field becomes depends on the rest: a slot with only a command gets the title " ",
// a slot with only a title gets an empty second line, and a slot with neither is two empty lines
// if an entry follows and nothing at all if none does.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuFileWriter,
    testing::Values(
        WriterCase{"empty_table_gives_an_empty_file", MenuTable{}, ""},
        WriterCase{"three_entries", full_table(3), file_of_slots({0, 1, 2})},
        // An entry without a title keeps its place and every entry behind
        // it, under the title " " that both readers take for an entry.
        WriterCase{"empty_title_in_slot_0", with_empty_title(full_table(3), 0),
                   slot_titled(0, " ") + file_of_slots({1, 2})},
        WriterCase{"empty_title_in_the_middle", with_empty_title(full_table(), 5),
                   file_of_slots(range(0, 5)) + slot_titled(5, " ") +
                       file_of_slots(range(6, 25))},
        WriterCase{"empty_command_in_the_middle", with_empty_command(full_table(3), 1),
                   file_of_slots({0}) + "T1\r\n\r\n" + file_of_slots({2})},
        WriterCase{"a_slot_holding_nothing_in_the_middle_stays_two_empty_lines",
                   with_empty_slot(full_table(3), 1), file_of_slots({0}) + "\r\n\r\n" +
                                                          file_of_slots({2})},
        WriterCase{"all_25_slots", full_table(), file_of_slots(range(0, 25))},
        WriterCase{"slots_holding_nothing_at_the_end_are_not_written",
                   with_empty_slot(full_table(3), 2), file_of_slots({0, 1})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuFileWriterFields, FieldsThatFillTheirWidthAreWrittenWhole) {
  MenuTable table{};
  table[0].set_title(std::string(17, 'T'));
  table[0].set_command(std::string(80, 'C'));
  EXPECT_EQ(encode_menu_table(table),
            std::string(17, 'T') + "\r\n" + std::string(80, 'C') + "\r\n");
}

TEST(MenuFileWriterFields, LineFeedAndCtrlZInAFieldAreWrittenAsSpaces) {
  MenuTable table = full_table(2);
  // The literal is split because C is a hex digit and would otherwise be read as part of the \x1a
  // escape.
  table[0].set_title(
      "A\nB\x1a"
      "C");
  const std::string file = encode_menu_table(table);
  EXPECT_EQ(file, "A B C\r\nC:\\P0.EXE\r\n" + file_of_slots({1}));
  // Slot 1 is still slot 1: the line feed did not add a line that shifts the entries, and the 1Ah
  // did not end the file early.
  EXPECT_EQ(decode_menu_file(file)[1], table[1]);
}

TEST(MenuFileWriterRoundTrip, WrittenTableReadsBackTheSame) {
  MenuTable table = full_table(24);
  table[3].set_title(std::string(17, 'x'));
  table[7].set_command(std::string(80, 'y'));
  table[9].set_title(" ");
  // The written line ends in CR CR LF, so the reader may take only one CR as part of the line end
  // and must leave the other in the command.
  table[11].set_command("C:\\X\r");
  EXPECT_EQ(decode_menu_file(encode_menu_table(table)), table);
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
  // A last line without its end gets CR LF first, or the new title would run on behind the old
  // command. Line ends already there stay as they are, even bare LF, and the 1Ah stays the last
  // byte.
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
    // The old entry's command is the letter C, so a file without it holds no entry and the new one
    // is read into slot 0, otherwise into slot 1.
    const int at = c.file.find('C') == std::string::npos ? 0 : 1;
    EXPECT_EQ(t[static_cast<size_t>(at)], e) << c.name;
  }
}

// No title is ever set here; a single entry gets the same " " that a slot with only a command gets
// in a whole table.
TEST(MenuFileAppend, AnEmptyTitleIsABlank) {
  MenuEntry e;
  e.set_command("C:\\X.EXE");
  EXPECT_EQ(encode_menu_entry(e), " \r\nC:\\X.EXE\r\n");
}

}  // namespace
}  // namespace tq::formats
