// The two comparisons of typed text: a password answer, and the speed
// search over the titles of a menu.
#include "menu/matching.h"

#include <gtest/gtest.h>

#include <string>

namespace tq::menu::tests {
namespace {

// The slot starts zero-filled, so a shorter text is followed by the NUL that ends it. std::copy
// checks no bound: the text must fit in the slot.
formats::PasswordSlot slot(std::string_view text) {
  formats::PasswordSlot s{};
  std::copy(text.begin(), text.end(), s.begin());
  return s;
}

TEST(PasswordMatches, ThroughTheTerminatorLettersInAnyCase) {
  struct Case {
    std::string password, answer;
    bool right;
  };
  // "[]" and "{}" differ just in bit 0x20, the bit that separates "A" from "a", so folding by that
  // bit alone would wrongly match them. 0xE4 and 0xC4 differ in the same bit and must stay
  // different too: folding stops at the ASCII letters.
  const Case cases[] = {
      {"Secret", "sECRET", true},
      {"Secret", "Secre", false},
      {"Secret", "Secrets", false},
      {"", "", true},
      {"", "a", false},
      {"[]", "{}", false},
      {"\xE4", "\xE4", true},
      {"\xE4", "\xC4", false},
      {"a b", "A B", true},
      {std::string(69, 'p'), std::string(66, 'p'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password + " / " + c.answer);
    EXPECT_EQ(password_matches(std::span(c.answer.data(), c.answer.size()), slot(c.password)),
              c.right);
  }
}

TEST(PasswordMatches, TheLockOutCanNeverBeMet) {
  const auto locked = formats::locked_password_slots();
  const std::string answers[] = {"", std::string(60, '\x7F'), std::string(66, 'x')};
  for (const auto& a : answers)
    EXPECT_FALSE(password_matches(std::span(a.data(), a.size()), locked[0]));
}

TEST(FindTitle, FirstPrefixInTableOrder) {
  formats::MenuTable table{};
  const char* titles[] = {"Notes", "Word Perfect", "WORDSTAR", "Word", "ABCDEFGHIJKLMNOPQ"};
  for (size_t i = 0; i < std::size(titles); ++i) table[i].set_title(titles[i]);
  table[23].set_title("Last");
  table[24].set_title("Special Program");
  struct Case {
    std::string search;
    std::optional<int> found;
  };
  // "Word" finds slot 1, "Word Perfect", although slot 3 is an exact match: table order decides.
  // The space in "word " passes over "WORDSTAR". An empty search is a prefix of slot 0. "Special"
  // stands in slot 24, past the 24 that are searched, so it is not found.
  const Case cases[] = {
      {"wo", 1},
      {"WORDS", 2},
      {"word ", 1},
      {"words", 2},
      {"wordx", std::nullopt},
      {"Word", 1},
      {"", 0},
      {"x", std::nullopt},
      {"abcdefghijklmnopq", 4},
      {"last", 23},
      {"Special", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    EXPECT_EQ(find_title(table, c.search), c.found);
  }
}

}  // namespace
}  // namespace tq::menu::tests
