/*
 * Feeds menu files to decode_menu_file and compares the resulting table slot by slot. A file
 * alternates title and command lines, and one pair fills one slot. table_of builds the expected
 * table from text pairs, file_of builds numbered files with a chosen length and line end, and
 * expect_table reports the slot that differs. The parameterised cases cover over-long lines, stray
 * CRs, the Ctrl-Z end mark and incomplete entries; two plain tests cover equal results for both
 * line ends and the slot limit.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "formats/bytes.h"
#include "formats/menu_file.h"

namespace tq::formats {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The table that holds `entries` in slots 0, 1, ... and zeros after them.
MenuTable table_of(const Entries& entries) {
  // Zeroed first because the comparison takes in whole fields, padding and unused slots included.
  MenuTable table{};
  for (std::size_t k = 0; k < entries.size(); ++k) {
    table[k].set_title(entries[k].first);
    table[k].set_command(entries[k].second);
  }
  return table;
}

// A file of n entries "Title k" / "C:\Pk.EXE", each line ended by `eol`.
std::string file_of(int n, const std::string& eol) {
  std::string file;
  for (int k = 0; k < n; ++k) {
    file += "Title " + std::to_string(k) + eol + "C:\\P" + std::to_string(k) + ".EXE" + eol;
  }
  return file;
}

// Compares the field arrays, not their text, so stray bytes behind a terminator fail too. The loop
// covers the whole table, which also catches surplus entries.
void expect_table(const MenuTable& actual, const MenuTable& expected) {
  for (std::size_t k = 0; k < actual.size(); ++k) {
    EXPECT_EQ(actual[k].title, expected[k].title) << "title of slot " << k;
    EXPECT_EQ(actual[k].command, expected[k].command) << "command of slot " << k;
  }
}

// `expected` lists the slots from 0 on; slots past its end must stay zero.
struct ReaderCase {
  const char* name;
  std::string file;
  Entries expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuFileReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(MenuFileReader, ReadsTheFileIntoTheSlots) {
  expect_table(decode_menu_file(GetParam().file), table_of(GetParam().expected));
}

// 17 characters fill a title and 80 fill a command, which leaves no room for a terminator.
const std::string k17 = "Seventeen chars!!";
const std::string k80(80, 'c');

// A CR belongs to the line end just when an LF follows directly: "C:\X.EXE" CR CR LF keeps its
// first CR. With 79 characters before CR LF the command field has one free byte, and the CR must
// not land in it. The Ctrl-Z literal is split before "B" because B is a hex digit and would be
// read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuFileReader,
    testing::Values(ReaderCase{"empty_file", "", {}},
                    ReaderCase{"crlf_file",
                               "Word Perfect\r\nC:\\WP51\\WP.EXE\r\nGames\r\n*\r\n",
                               {{"Word Perfect", "C:\\WP51\\WP.EXE"}, {"Games", "*"}}},
                    ReaderCase{"no_line_end_after_last_command",
                               "A\nC:\\A.EXE\nB\nC:\\LONGER\\B.EXE /x",
                               {{"A", "C:\\A.EXE"}, {"B", "C:\\LONGER\\B.EXE /x"}}},
                    ReaderCase{"empty_first_line_is_an_empty_title",
                               "\nC:\\X.EXE\nB\nC:\\B.EXE\n",
                               {{"", "C:\\X.EXE"}, {"B", "C:\\B.EXE"}}},
                    ReaderCase{"empty_command_line_is_kept_in_order",
                               "A\n\nB\nC:\\B.EXE\n",
                               {{"A", ""}, {"B", "C:\\B.EXE"}}},
                    ReaderCase{"title_of_17_and_command_of_80_fill_their_fields",
                               k17 + "\r\n" + k80 + "\r\nNext\r\nC:\\N.EXE\r\n",
                               {{k17, k80}, {"Next", "C:\\N.EXE"}}},
                    ReaderCase{"over_long_lines_are_cut_and_the_rest_skipped",
                               k17 + "TOO LONG\r\n" + k80 + "EXCESS\r\nNext\r\nC:\\N.EXE\r\n",
                               {{k17, k80}, {"Next", "C:\\N.EXE"}}},
                    ReaderCase{"cr_of_an_over_long_line_is_not_stored",
                               std::string(17, 't') + "\r\n" + std::string(79, 'c') + "\r\n",
                               {{std::string(17, 't'), std::string(79, 'c')}}},
                    ReaderCase{"ctrl_z_between_entries_ends_the_file",
                               "A\r\nC:\\A.EXE\r\n\x1a"
                               "B\r\nC:\\B.EXE\r\n",
                               {{"A", "C:\\A.EXE"}}},
                    ReaderCase{"ctrl_z_inside_a_line_ends_it_and_the_file",
                               "A\r\nC:\\A\x1a.EXE\r\nB\r\nC:\\B.EXE\r\n",
                               {{"A", "C:\\A"}}},
                    ReaderCase{"partial_last_entry_keeps_its_title",
                               "A\nC:\\A.EXE\nB\n",
                               {{"A", "C:\\A.EXE"}, {"B", ""}}},
                    ReaderCase{"title_cut_by_the_end_of_the_file",
                               "A\nC:\\A.EXE\nBe",
                               {{"A", "C:\\A.EXE"}, {"Be", ""}}},
                    ReaderCase{"lone_cr_is_an_ordinary_character",
                               "A\rB\nC:\\X.EXE\r\r\n",
                               {{"A\rB", "C:\\X.EXE\r"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuFileReaderLineEnds, CrLfAndLfGiveTheSameTable) {
  const MenuTable from_lf = decode_menu_file(file_of(24, "\n"));
  expect_table(decode_menu_file(file_of(24, "\r\n")), from_lf);
  // The same text handed over as bytes must decode like the string.
  expect_table(decode_menu_file(as_bytes(file_of(24, "\r\n"))), from_lf);
  // Rules out that the tables agree merely because they are empty.
  EXPECT_EQ(from_lf[23].title_text(), "Title 23");
}

TEST(MenuFileReaderCount, ReadsAtMost25Entries) {
  // One below the slot count, exactly at it, and one above. With 24 the last slot stays empty;
  // with 26 the entry "Title 25" must be dropped without disturbing slots 0 to 24.
  for (int n : {24, 25, 26}) {
    SCOPED_TRACE(n);
    const MenuTable table = decode_menu_file(file_of(n, "\r\n"));
    for (int k = 0; k < kMenuSlots; ++k) {
      const auto& entry = table[static_cast<std::size_t>(k)];
      EXPECT_EQ(entry.title_text(), k < n ? "Title " + std::to_string(k) : "") << k;
      EXPECT_EQ(entry.command_text(), k < n ? "C:\\P" + std::to_string(k) + ".EXE" : "") << k;
    }
  }
}

}  // namespace
}  // namespace tq::formats
