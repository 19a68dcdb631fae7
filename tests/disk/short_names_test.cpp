#include "platform/disk/short_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace tq::platform {
namespace {

TEST(ShortNames, WhatFits83) {
  struct Case {
    const char* name;
    bool fits;
  };
  const Case cases[] = {
      {"A", true},         {"TQM.DAT", true},   {"tqm.dat", true},    {"12345678.123", true},
      {"FOO~1.EXE", true}, {"!#$%&'()", true},  {"123456789", false}, {"A.1234", false},
      {"A.B.C", false},    {".PROFILE", false}, {"A.", false},        {"", false},
      {".", false},        {"..", false},       {"A B", false},       {"A+B", false},
      {"A*", false},       {"A?", false},       {"A\\B", false},      {"\x82T\x82.TXT", true},
  };
  for (const auto& c : cases) EXPECT_EQ(fits_8_3(c.name), c.fits) << c.name;
}

TEST(ShortNames, DosUpperCaseFoldsAsciiAndCp437Pairs) {
  EXPECT_EQ(dos_upper("readme.txt"), "README.TXT");
  EXPECT_EQ(dos_upper("caf\x82"), "CAF\x90");            // e acute -> E acute
  EXPECT_EQ(dos_upper("\x84\x94\x81"), "\x8E\x99\x9A");  // a, o, u diaeresis
  EXPECT_EQ(dos_upper("\x83"), "\x83");                  // a circumflex has no capital in 437
}

TEST(ShortNames, MasksMatchByDosRules) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "README", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*", "README", true},
      {"*", "README.TXT", false},
      {"*.EXE", "WP.EXE", true},
      {"*.exe", "WP.EXE", true},
      {"*.EXE", "WP.COM", false},
      {"*.EXE", "..", false},
      {"*.EXE", "EXE", false},
      {"WP.*", "WP", true},
      {"A?C.*", "ABC.X", true},
      {"A?C.*", "AC", false},
      {"A?", "A", true},
      {"A?", "AB", true},
      {"A?", "ABC", false},
      {"A*B.TXT", "AXYZ.TXT", true},
      {"????????.???", "A.B", true},
      {"*.?", "A.BC", false},
      {"README.TXT", "readme.txt", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mask_matches(c.mask, c.name), c.matches) << c.mask << " on " << c.name;
  EXPECT_TRUE(is_dos_mask("*.*"));
  EXPECT_TRUE(is_dos_mask("A?C.E*"));
  EXPECT_FALSE(is_dos_mask("*.*.*"));
  EXPECT_FALSE(is_dos_mask("TOOLONGNAME.*"));
}

std::vector<std::string> short_names_of(std::vector<std::string> host_names) {
  std::sort(host_names.begin(), host_names.end());
  return assign_short_names(host_names);
}

// host name -> short name, for one folder.
using Expected = std::vector<std::pair<std::string, std::string>>;

void expect_folder(const Expected& expected) {
  std::vector<std::string> host;
  for (const auto& [h, s] : expected) host.push_back(h);
  std::sort(host.begin(), host.end());
  const auto got = assign_short_names(host);
  for (const auto& [h, s] : expected) {
    const auto at = std::find(host.begin(), host.end(), h) - host.begin();
    EXPECT_EQ(got[static_cast<size_t>(at)], s) << "host name " << h;
  }
}

TEST(ShortNames, NamesThatFitKeepThemInUpperCase) {
  expect_folder({{"readme.txt", "README.TXT"}, {"WP.EXE", "WP.EXE"}, {"Games", "GAMES"}});
}

TEST(ShortNames, LongNamesGetNumberedAliasesInSortedOrder) {
  expect_folder({{"longfilename.exe", "LONGFI~1.EXE"},
                 {"longfilesecond.exe", "LONGFI~2.EXE"},
                 {"Program Files", "PROGRA~1"},
                 {"archive.tar.gz", "ARCHIV~1.GZ"},
                 {"notes.markdown", "NOTES~1.MAR"}});
}

TEST(ShortNames, NamesDifferingOnlyInCaseGetDistinctNames) {
  // Byte order puts upper case first, so it keeps the plain name.
  expect_folder({{"README.TXT", "README.TXT"},
                 {"Readme.txt", "README~1.TXT"},
                 {"readme.txt", "README~2.TXT"}});
}

TEST(ShortNames, AnAliasNeverTakesAnExistingName) {
  // A host file literally named like the alias keeps its name; the long
  // name moves on, even though it sorts first.
  expect_folder({{"LONGFI~1.EXE", "LONGFI~1.EXE"}, {"LONGFILENAME.EXE", "LONGFI~2.EXE"}});
  expect_folder({{"FOO", "FOO"}, {"FOO.EXE", "FOO.EXE"}, {"foo.exe", "FOO~1.EXE"}});
}

TEST(ShortNames, UnusableCharactersShowAsUnderscoreAndTakeANumber) {
  expect_folder({{"a+b.txt", "A_B~1.TXT"},
                 {"a b", "A_B~1"},
                 {"caf\xc3\xa9.txt", "CAF\x90.TXT"},  // e acute is in code page 437: plain
                 {"\xe2\x82\xac.txt", "_~1.TXT"},     // the euro sign is not
                 {"bad\xff.txt", "BAD_~1.TXT"},         // not UTF-8
                 {"a.b.c", "A_B~1.C"}});
  // A look-alike that sorts first never takes the spelling of a real A_B.
  expect_folder({{"A+B", "A_B~1"}, {"A_B", "A_B"}});
  expect_folder({{"A B.TXT", "A_B~1.TXT"}, {"A_B.TXT", "A_B.TXT"}, {"a_b.txt", "A_B~2.TXT"}});
}

TEST(ShortNames, DotFilesAlwaysGetAnAlias) {
  expect_folder(
      {{".profile", "PROFIL~1"}, {"profile", "PROFILE"}, {".git", "GIT~1"}, {"...", "_~1"}});
}

TEST(ShortNames, ManySimilarNamesStayUniqueAndStable) {
  std::vector<std::string> host;
  for (int k = 0; k < 3000; ++k) host.push_back("report-" + std::to_string(k) + ".txt");
  for (int k = 0; k < 20; ++k) host.push_back("REPORT~" + std::to_string(k * 7) + ".TXT");
  const auto first = short_names_of(host);
  std::reverse(host.begin(), host.end());
  EXPECT_EQ(short_names_of(host), first) << "the same folder must give the same names";
  std::set<std::string> seen;
  for (const auto& name : first) {
    EXPECT_TRUE(fits_8_3(name)) << name;
    EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
  }
}

}  // namespace
}  // namespace tq::platform
