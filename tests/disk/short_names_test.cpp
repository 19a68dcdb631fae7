#include "platform/disk/short_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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
  // Case does not matter for fitting, but length and characters do: at most eight, then at most
  // three after a single dot, with neither part empty when the dot is there. The tilde is allowed,
  // so a host file can look just like an alias. The last name holds code page 437 bytes, each
  // counting as one character.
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
  // Name and extension are matched apart. A star takes the rest of its part and what follows it
  // there is ignored, so A*B.TXT takes AXYZ.TXT. A question mark takes one character, or none once
  // the part has ended: A? takes A, but in A?C on AC it uses up the C and leaves nothing for the
  // mask's own C.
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

// The expected pairs may stand in any order: the host names are sorted here, as the naming needs,
// and each result is found through the place of its host name in that sorted list.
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
  // The extension is what follows the last dot, cut to three, so archive.tar.gz ends in GZ. A long
  // extension alone is enough to need an alias: NOTES would fit, but notes.markdown becomes
  // NOTES~1.MAR. Numbers count per stem and extension.
  expect_folder({{"longfilename.exe", "LONGFI~1.EXE"},
                 {"longfilesecond.exe", "LONGFI~2.EXE"},
                 {"Program Files", "PROGRA~1"},
                 {"archive.tar.gz", "ARCHIV~1.GZ"},
                 {"notes.markdown", "NOTES~1.MAR"}});
}

// Names agreeing in their first six characters count on together; one
// that differs in the sixth starts at 1.
TEST(ShortNames, OnlyNamesAgreeingInSixCharactersShareTheirNumbers) {
  expect_folder({{"abcdefgh1.txt", "ABCDEF~1.TXT"},
                 {"abcdefgh2.txt", "ABCDEF~2.TXT"},
                 {"abcdexyz1.txt", "ABCDEX~1.TXT"}});
}

// An alias made by another process for a name this listing does not hold
// yet is never given out a second time.
TEST(ShortNames, AnAliasKeptForANameOutsideTheListingIsNotGivenAgain) {
  const auto names = assign_short_names({"longfiletwo.txt"}, {{"longfileone.txt", "LONGFI~1.TXT"}});
  EXPECT_EQ(names.shown, std::vector<ShortName>{ShortName("LONGFI~2.TXT")});
}

// A table keeps its entries in byte order of their host names, the first of
// a host name winning as it is read, a later keeping replacing one.
TEST(KeptAliases, EntriesInByteOrderTheFirstReadAndTheLastKeptWinning) {
  const auto entries = [](const KeptAliases& kept) {
    std::string out;
    for (size_t k = 0; k < kept.size(); ++k)
      ((out += kept[k].host_name) += '=') += std::string(kept[k].alias) + ' ';
    return out;
  };
  KeptAliases kept{{"b", "B~1"}, {"a", "A~1"}, {"b", "X~1"}, {"\xC3\xA9", "E~1"}};
  EXPECT_EQ(entries(kept), "a=A~1 b=B~1 \xC3\xA9=E~1 ");
  EXPECT_EQ(kept.alias_of("b"), "B~1");
  EXPECT_EQ(kept.alias_of("c"), "");
  kept.set({{"c", "C~1"}, {"a", "A~2"}, {"c", "C~2"}});
  EXPECT_EQ(entries(kept), "a=A~2 b=B~1 c=C~2 \xC3\xA9=E~1 ");
  kept.erase("b");
  EXPECT_EQ(entries(kept), "a=A~2 c=C~2 \xC3\xA9=E~1 ");
  using namespace std::string_literals;
  std::string text = "skip\0z\0Z~1\0y\0bad\0x\0X~1\0y\0Y~1\0w\0"s;
  kept.read(std::move(text), 5, [](std::string_view, std::string_view alias) {
    return alias.find('~') != alias.npos;
  });
  EXPECT_EQ(entries(kept), "x=X~1 y=Y~1 z=Z~1 ") << "a damaged end and a bad alias left out";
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
  // One character gives one underscore however many bytes it has: the three bytes of the euro sign
  // become a single one. An inner dot counts as unusable too, so a.b.c gives A_B~1.C.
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
  // The leading dot is dropped, and the number shows that something was lost, even where the rest
  // would fit, as with .git. When nothing is left, an underscore stands in.
  expect_folder(
      {{".profile", "PROFIL~1"}, {"profile", "PROFILE"}, {".git", "GIT~1"}, {"...", "_~1"}});
}

TEST(ShortNames, ManySimilarNamesStayUnique) {
  std::vector<std::string> host;
  // These names share their first six letters, and with a tilde and one digit those fill all eight
  // places, so longer numbers must shorten the stem. Of the twenty names added next, only
  // REPORT~0.TXT and REPORT~7.TXT fit and can get in the way of an alias; from REPORT~14.TXT on
  // they need aliases themselves.
  for (int k = 0; k < 3000; ++k) host.push_back("report-" + std::to_string(k) + ".txt");
  for (int k = 0; k < 20; ++k) host.push_back("REPORT~" + std::to_string(k * 7) + ".TXT");
  std::set<std::string> seen;
  for (const auto& name : short_names_of(host)) {
    EXPECT_TRUE(fits_8_3(name)) << name;
    EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
  }
}

// A folder's life: names added ("+name") and removed ("-name"), one listing
// after each step with the aliases kept from before, as the disk keeps them.
// No alias once shown may ever name another host name while its own is
// there, and at the end the folder shows `expected` (host name -> short name).
struct History {
  const char* what;
  std::vector<std::string> steps;
  Expected expected;
};

void run_history(const History& h) {
  std::set<std::string> folder;
  KeptAliases kept;
  std::map<std::string, std::string> alias_of;  // every alias shown, by host name
  FolderShortNames names;
  std::vector<std::string> sorted;
  for (const std::string& step : h.steps) {
    const std::string name = step.substr(1);
    if (step[0] == '+') {
      folder.insert(name);
    } else {
      folder.erase(name);
      alias_of.erase(name);  // its alias is free again
      kept.erase(name);
    }
    sorted.assign(folder.begin(), folder.end());
    const NameBlock block(sorted);
    names = assign_short_names(block, kept);
    keep_made_aliases(block, names, kept);
    std::map<std::string, std::string> owner;  // short name or alias -> host name
    for (size_t k = 0; k < sorted.size(); ++k) {
      for (const std::string_view view : {names.shown[k].text(), names.aliases[k].text()}) {
        const std::string n(view);
        if (n.empty()) continue;
        EXPECT_TRUE(fits_8_3(n)) << h.what << ": " << n;
        const auto [at, fresh] = owner.emplace(n, sorted[k]);
        EXPECT_TRUE(fresh || at->second == sorted[k]) << h.what << ": " << n << " twice";
      }
      if (fits_8_3(sorted[k]) && names.shown[k].text() != dos_upper(sorted[k])) {
        EXPECT_NE(names.shown[k].text().find('~'), std::string::npos) << h.what << ": " << sorted[k];
      }
    }
    for (const auto& [host, alias] : alias_of)
      EXPECT_EQ(owner[alias], host) << h.what << ", after " << step << ": " << alias
                                    << " no longer names " << host;
    for (size_t k = 0; k < sorted.size(); ++k)
      if (!names.aliases[k].empty()) alias_of.emplace(sorted[k], names.aliases[k].text());
  }
  for (const auto& [host, short_name] : h.expected) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), host);
    ASSERT_TRUE(at != sorted.end() && *at == host) << h.what << ": " << host;
    EXPECT_EQ(names.shown[static_cast<size_t>(at - sorted.begin())].text(), short_name)
        << h.what << ": " << host;
  }
}

TEST(ShortNames, AnAliasOnceShownKeepsNamingItsHostName) {
  // In the case twin history, readme.txt starts as README.TXT, then Readme.txt sorts before it and
  // pushes it to README~1.TXT. README.TXT in turn pushes Readme.txt to README~2.TXT, and removing
  // that one frees the number for ReadMe.txt.
  const History histories[] = {
      {"names alone with their first six characters",
       {"+Program Files", "+longfilename.exe"},
       {{"Program Files", "PROGRA~1"}, {"longfilename.exe", "LONGFI~1.EXE"}}},
      {"names added that sort first",
       {"+Program Files", "+longfilename.exe", "+Program Data", "+longfile-a.exe"},
       {{"Program Files", "PROGRA~1"},
        {"Program Data", "PROGRA~2"},
        {"longfilename.exe", "LONGFI~1.EXE"},
        {"longfile-a.exe", "LONGFI~2.EXE"}}},
      {"the same names added the other way round",
       {"+longfile-a.exe", "+Program Data", "+longfilename.exe", "+Program Files"},
       {{"Program Data", "PROGRA~1"},
        {"Program Files", "PROGRA~2"},
        {"longfile-a.exe", "LONGFI~1.EXE"},
        {"longfilename.exe", "LONGFI~2.EXE"}}},
      {"a name removed frees its alias for the next",
       {"+Program Files", "+Program Data", "-Program Files", "+Program Cache", "+Program Zoo"},
       {{"Program Data", "PROGRA~2"}, {"Program Cache", "PROGRA~1"}, {"Program Zoo", "PROGRA~3"}}},
      {"a name that comes back after others took the numbers",
       {"+Program Files", "-Program Files", "+Program Data", "+Program Files"},
       {{"Program Data", "PROGRA~1"}, {"Program Files", "PROGRA~2"}}},
      {"a host file spelling an alias that is taken gets one of its own",
       {"+Program Files", "+PROGRA~1", "+PROGRA~3"},
       {{"Program Files", "PROGRA~1"}, {"PROGRA~1", "PROGRA~2"}, {"PROGRA~3", "PROGRA~3"}}},
      {"a case twin sorting first takes the plain name; the alias stays",
       {"+readme.txt", "+Readme.txt", "+README.TXT", "-Readme.txt", "+ReadMe.txt"},
       {{"README.TXT", "README.TXT"}, {"readme.txt", "README~1.TXT"}, {"ReadMe.txt", "README~2.TXT"}}},
      {"a look-alike never takes a real file's plain name",
       {"+a b", "+A_B", "+A+B"},
       {{"a b", "A_B~1"}, {"A_B", "A_B"}, {"A+B", "A_B~2"}}},
      {"an entry back to its plain name keeps its alias reserved",
       {"+readme.txt", "+README.TXT", "-README.TXT", "+read me.txt"},
       {{"readme.txt", "README.TXT"}, {"read me.txt", "READ_M~1.TXT"}}},
  };
  for (const auto& h : histories) run_history(h);
}

}  // namespace
}  // namespace tq::platform
