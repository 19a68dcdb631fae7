// Which directory entries the browser lists, and in which order.
#include "browse/entry_list.h"

#include <gtest/gtest.h>

namespace tq::browse {
namespace {

namespace attr = platform::attr;

// An entry is listed if any one of three things holds: its attributes equal the directory bit
// exactly, its last extension is COM, EXE or BAT, or the host can run it. TOOLS with the read-only
// bit added fails all three, while TOOLS.EXE with the archive bit passes on its name.
TEST(EntryList, TheListingRule) {
  struct Case {
    const char* name;
    uint8_t attributes;
    bool listed;
    // Defaults to false so that rows about names and attributes can leave it out.
    bool host_executable = false;
  };
  const Case cases[] = {
      {".", attr::kDirectory, true},
      {"..", attr::kDirectory, true},
      {"GAMES", attr::kDirectory, true},
      {"OLD.DIR", attr::kDirectory, true},
      {"EDIT.COM", attr::kArchive, true},
      {"WP.EXE", 0, true},
      {"GO.BAT", attr::kArchive | attr::kReadOnly, true},
      {"go.bAt", attr::kArchive, true},  // any case
      {"README.TXT", attr::kArchive, false},
      {"EXE", attr::kArchive, false},  // no extension
      {"A.EXE.TXT", attr::kArchive, false},
      {"A.EX", attr::kArchive, false},
      {"A.EXEC", attr::kArchive, false},
      // A directory with bits besides its own counts by its name alone.
      {"TOOLS", attr::kDirectory | attr::kReadOnly, false},
      {"ARCHIVED", attr::kDirectory | attr::kArchive, false},
      {"TOOLS.EXE", attr::kDirectory | attr::kArchive, true},
      // A file the host would run counts whatever its name.
      {"HTOP", attr::kArchive, true, true},
      {"PYTHON~1.11", attr::kArchive | attr::kReadOnly, true, true},
      {"VIM", attr::kArchive, false, false},
  };
  for (const auto& c : cases) {
    platform::DirEntry e;
    e.name = c.name;
    e.attributes = c.attributes;
    e.host_executable = c.host_executable;
    // The cast prints the attribute byte as a number; streamed as it is, a uint8_t would come out
    // as a character.
    EXPECT_EQ(is_listed(e), c.listed) << c.name << " attributes " << int(c.attributes);
  }
}

// Bytes compare as unsigned values and a name comes before its own extensions. So A.EXE precedes
// AB, because '.' is 0x2E and 'B' is 0x42, and _X.COM follows ZED. 0x82 sorts after every letter;
// compared as signed char it would be negative and come first.
TEST(EntryList, SortedByTheNamesBytes) {
  EntryList list;
  // Names that part only in their last characters, and at the 8th/9th.
  for (const char* n : {"WP.EXE", "A.EXE", "..", "AB", "A", "ZED", "1GO.BAT", ".", "\x82T.EXE",
                        "_X.COM", "ABC.COM", "ABCDEFGH.EXE", "ABCDEFGH.EX", "ABCDEFGH.COM",
                        "ABCDEFGH", "ABCDEFG\x82.EXE", "ABCDEFGH.EX\x82"})
    list.emplace_back(n);
  sort_entries(list);
  std::vector<std::string> names;
  // Copied into strings so that the whole order is compared with the expected list at once.
  for (const auto& e : list) names.emplace_back(e.text());
  const std::vector<std::string> want{".",
                                      "..",
                                      "1GO.BAT",
                                      "A",
                                      "A.EXE",
                                      "AB",
                                      "ABC.COM",
                                      "ABCDEFGH",
                                      "ABCDEFGH.COM",
                                      "ABCDEFGH.EX",
                                      "ABCDEFGH.EXE",
                                      "ABCDEFGH.EX\x82",
                                      "ABCDEFG\x82.EXE",
                                      "WP.EXE",
                                      "ZED",
                                      "_X.COM",
                                      "\x82T.EXE"};
  EXPECT_EQ(names, want);
}

// The 15 characters given lose their last three, XYZ, which leaves 8 + 1 + 3 = 12.
TEST(EntryList, ANameKeepsTwelveCharactersAndItsTerminator) {
  const EntryName e("ABCDEFGH.EXEXYZ");
  EXPECT_EQ(e.text(), "ABCDEFGH.EXE");
  // The last byte must stay zero even when the name fills all twelve places.
  EXPECT_EQ(e.bytes.back(), '\0');
}

}  // namespace
}  // namespace tq::browse
