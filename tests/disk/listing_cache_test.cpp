// The listings a disk keeps: reused while a folder is unchanged, never
// shown stale when another program changes the folder between two looks,
// and no alias table for a name that cannot be an alias.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "disk_fixture.h"
#include "platform/disk/folder_listing.h"

namespace tq::platform {
namespace {

// Sets a folder's modification time some seconds in the past, as a folder
// looks that nobody is writing to.
void age(const fs::path& folder, std::chrono::seconds by = std::chrono::seconds(60)) {
  fs::last_write_time(folder, fs::file_time_type::clock::now() - by);
}

class ListingCacheTest : public DiskTest {
 protected:
  std::shared_ptr<CountingHost> host_ = std::make_shared<CountingHost>();
  int lists(const fs::path& folder) { return host_->lists[folder.string()]; }
};

TEST_F(ListingCacheTest, AnUnchangedFolderIsReadOnce) {
  put_file(c_ / "BIN" / "TOOL.EXE", "x");
  put_file(c_ / "BIN" / "long program name.exe", "y");
  age(c_ / "BIN");
  age(c_);
  auto disk = make_disk(host_);
  EXPECT_TRUE(disk->exists("C:\\BIN\\TOOL.EXE"));
  EXPECT_TRUE(disk->exists("C:\\BIN\\tool.exe"));
  EXPECT_FALSE(disk->exists("C:\\BIN\\TOOL.COM"));
  EXPECT_TRUE(disk->exists("C:\\BIN\\LONG_P~1.EXE"));
  EXPECT_EQ(search(*disk, "C:\\BIN\\*.*", 0), "TOOL.EXE 20\nLONG_P~1.EXE 20\n");
  EXPECT_EQ(lists(c_ / "BIN"), 1);
  EXPECT_EQ(lists(c_), 1);
}

// Each change is made on the host, as another program would, between two
// looks through the same disk.
TEST_F(ListingCacheTest, AChangeByAnotherProgramIsSeenAtOnce) {
  struct Case {
    const char* what;
    void (*change)(const fs::path& folder);
    const char* after;
  };
  const Case cases[] = {
      {"a file made", [](const fs::path& f) { put_file(f / "NEW.TXT", ""); },
       ". 10\n.. 10\nNEW.TXT 20\nOLD.TXT 20\nREADME.TXT 20\n"},
      {"a file removed", [](const fs::path& f) { fs::remove(f / "OLD.TXT"); }, ". 10\n.. 10\nREADME.TXT 20\n"},
      {"a file renamed", [](const fs::path& f) { fs::rename(f / "OLD.TXT", f / "other file.txt"); },
       ". 10\n.. 10\nREADME.TXT 20\nOTHER_~1.TXT 20\n"},
      {"a folder made", [](const fs::path& f) { fs::create_directory(f / "GAMES"); },
       ". 10\n.. 10\nGAMES 10\nOLD.TXT 20\nREADME.TXT 20\n"},
  };
  for (const auto& c : cases) {
    const fs::path folder = c_ / c.what;
    fs::create_directories(folder);
    put_file(folder / "OLD.TXT", "");
    put_file(folder / "README.TXT", "");
    age(folder);
    auto disk = make_disk(host_);
    const std::string dos = disk->dos_path_of(folder.string()).value_or("?");
    ASSERT_EQ(search(*disk, dos + "\\*.*", 0), "OLD.TXT 20\nREADME.TXT 20\n") << c.what;
    c.change(folder);
    EXPECT_EQ(search(*disk, dos + "\\*.*", attr::kDirectory), c.after) << c.what;
    EXPECT_EQ(disk->exists(dos + "\\OLD.TXT"),
              std::string(c.after).find("OLD.TXT") != std::string::npos)
        << c.what;
  }
}

// A change in the same tick of the file system's clock leaves the folder's
// time as it was: a folder read just after a change is read again.
TEST_F(ListingCacheTest, AChangeThatKeepsTheFolderTimeIsSeenToo) {
  put_file(c_ / "A.TXT", "");
  const auto when = fs::file_time_type::clock::now() - std::chrono::milliseconds(5);
  fs::last_write_time(c_, when);
  auto disk = make_disk(host_);
  EXPECT_EQ(search(*disk, "*.*", 0), "A.TXT 20\n");
  put_file(c_ / "B.TXT", "");
  fs::last_write_time(c_, when);
  EXPECT_EQ(search(*disk, "*.*", 0), "A.TXT 20\nB.TXT 20\n");
  EXPECT_TRUE(disk->exists("B.TXT"));
}

// A listing's names in byte order, however long a beginning they share, with
// each entry's kind beside its name.
TEST(FolderListing, NamesInByteOrderWithTheirKinds) {
  const std::string shared(40, 'p');
  std::vector<std::string> names{"b", "a", "ab", "B", "~x", "\xC3\xA9t\xC3\xA9.txt", "a b", "a\x7F"};
  for (const size_t cut : {7, 8, 9, 15, 16, 17, 31, 32, 33, 40}) {
    names.push_back(shared.substr(0, cut));
    names.push_back(shared.substr(0, cut) + "1");
    names.push_back(shared.substr(0, cut) + "\xC3\xA9");
    names.push_back(shared.substr(0, cut - 1) + "q");
  }
  std::vector<HostEntry> entries;
  // In an order of their own: every third name first, then the rest backwards.
  for (size_t k = 0; k < names.size(); k += 3) entries.push_back({names[k], EntryKind::unknown});
  for (size_t k = names.size(); k-- > 0;)
    if (k % 3 != 0) entries.push_back({names[k], EntryKind::unknown});
  for (HostEntry& e : entries) e.kind = e.name.size() % 2 ? EntryKind::directory : EntryKind::other;
  const auto listing = make_listing("/x", entries);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(listing->host_names, names);
  ASSERT_EQ(listing->kinds.size(), names.size());
  for (size_t k = 0; k < names.size(); ++k)
    EXPECT_EQ(listing->kinds[k], names[k].size() % 2 ? EntryKind::directory : EntryKind::other)
        << names[k];
}

}  // namespace
}  // namespace tq::platform
