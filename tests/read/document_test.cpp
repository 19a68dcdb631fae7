/*
 * Checks how text is laid out into rows of 80 columns: line ends, tabs, wrapping and bytes outside
 * plain ASCII. The helpers lay out a text, render each row to its cells and cut the padding, so
 * that a table of cases can compare plain strings.
 */
#include "read/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tq::read {
namespace {

std::string row_text(const Document& doc, size_t index) {
  const auto cells = render_line(doc, index);
  std::string s(cells.begin(), cells.end());
  // On a blank row nothing is found and npos + 1 wraps to 0, which gives an empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

std::vector<std::string> rows_of(const std::string& text) {
  const Document doc = lay_out_document(text);
  std::vector<std::string> rows;
  for (size_t i = 0; i < doc.lines.size(); ++i) rows.push_back(row_text(doc, i));
  return rows;
}

TEST(DocumentLayout, LinesAsTheyAreShown) {
  const std::string x80(80, 'x');
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  };
  // In the tab case the a is in column 0, the first tab leads to 8 for the b, and the next two
  // lead to 16 and 24 for the c.
  const std::vector<Case> cases = {
      {"empty file", "", {}},
      {"one line without a line end", "abc", {"abc"}},
      {"a final line end adds no line", "abc\n", {"abc"}},
      {"empty lines are kept", "a\n\n\nb\n", {"a", "", "", "b"}},
      {"tabs go to the next multiple of 8", "a\tb\t\tc", {"a       b               c"}},
      {"a tab at a stop is a whole stop", "12345678\tx", {"12345678        x"}},
      {"exactly 80 columns is one row", x80 + "\nz", {x80, "z"}},
      {"a longer line wraps, nothing is lost", x80 + "yz\n", {x80, "yz"}},
      {"a tab that fills the row wraps after it",
       std::string(79, 'x') + "\tq",
       {std::string(79, 'x'), "q"}},
      {"bytes above 127 and controls stay", "\x01\xC9\xCD\r", {"\x01\xC9\xCD\r"}},
  };
  for (const Case& c : cases) EXPECT_EQ(rows_of(c.text), c.rows) << c.what;
}

TEST(DocumentLayout, AWrappedLineKeepsItsTabStops) {
  // The continuation row keeps the tab stops of the whole line, since the
  // row width is a multiple of the tab width.
  const Document doc = lay_out_document(std::string(81, 'x') + "\ty");
  // The 81st x opens the second row; the tab goes from column 81 to 88, which is column 8 of that
  // row.
  ASSERT_EQ(doc.lines.size(), 2u);
  EXPECT_EQ(row_text(doc, 1), "x       y");
}

TEST(DocumentLayout, RowsPastTheEndAreBlank) {
  const Document doc = lay_out_document("a\n");
  EXPECT_EQ(row_text(doc, 1), "");
  EXPECT_EQ(row_text(doc, 1000000), "");
}

}  // namespace
}  // namespace tq::read
