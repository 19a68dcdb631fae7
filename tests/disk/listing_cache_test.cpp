// The listings a disk keeps: reused while a folder is unchanged, never
// shown stale when another program changes the folder between two looks,
// and no alias table for a name that cannot be an alias.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <utility>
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
  EXPECT_EQ(lists(c_), 0) << "BIN, its own short name, is found as the host spells it";
}

// A name that is its own short name is looked for as the host spells it: a
// big folder is read only for a name spelled otherwise there, or missing.
TEST_F(ListingCacheTest, APlainNameSpelledAsTheHostSpellsItReadsNoFolder) {
  put_file(c_ / "BIN" / "TOOL.EXE", "x");
  put_file(c_ / "BIN" / "other.exe", "y");
  age(c_ / "BIN");
  auto disk = make_disk(host_);
  EXPECT_TRUE(disk->exists("C:\\BIN\\TOOL.EXE"));
  EXPECT_EQ(disk->dos_path_of((c_ / "BIN" / "TOOL.EXE").string()), "C:\\BIN\\TOOL.EXE");
  EXPECT_EQ(search(*disk, "C:\\BIN\\TOOL.EXE", 0), "TOOL.EXE 20\n");
  EXPECT_EQ(lists(c_ / "BIN"), 0);
  EXPECT_TRUE(disk->exists("C:\\BIN\\OTHER.EXE"));
  EXPECT_FALSE(disk->exists("C:\\BIN\\NONE.EXE"));
  EXPECT_EQ(lists(c_ / "BIN"), 1);
  EXPECT_EQ(lists(c_), 0);
}

// A host whose folders cannot be watched, as on a network file system.
class UnwatchedHost : public CountingHost {
 public:
  int watch_folder(const std::string&) override { return -1; }
};

// Where files moved into and out of a folder come from and go to.
fs::path beside(const fs::path& folder) {
  return folder.string() + ".elsewhere";
}

// Each change is made on the host, as another program would, between two
// looks through the same disk: in a watched folder with the folder's time
// put back (only the watch can tell), in an unwatched one as it comes (only
// the time can).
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
      {"a file moved in",
       [](const fs::path& f) { fs::rename(beside(f), f / "IN.TXT"); },
       ". 10\n.. 10\nIN.TXT 20\nOLD.TXT 20\nREADME.TXT 20\n"},
      {"a file moved out",
       [](const fs::path& f) { fs::rename(f / "OLD.TXT", beside(f)); },
       ". 10\n.. 10\nREADME.TXT 20\n"},
      {"a folder made", [](const fs::path& f) { fs::create_directory(f / "GAMES"); },
       ". 10\n.. 10\nGAMES 10\nOLD.TXT 20\nREADME.TXT 20\n"},
  };
  for (const bool watched : {true, false}) {
    for (const auto& c : cases) {
      const std::string what = std::string(c.what) + (watched ? ", watched" : ", unwatched");
      const fs::path folder = c_ / what;
      fs::create_directories(folder);
      put_file(folder / "OLD.TXT", "");
      put_file(folder / "README.TXT", "");
      if (std::string_view(c.what) == "a file moved in") put_file(beside(folder), "");
      age(folder);
      auto host = watched ? host_ : std::make_shared<UnwatchedHost>();
      auto disk = make_disk(host);
      const std::string dos = disk->dos_path_of(folder.string()).value_or("?");
      ASSERT_EQ(search(*disk, dos + "\\*.*", 0), "OLD.TXT 20\nREADME.TXT 20\n") << what;
      const auto time = fs::last_write_time(folder);
      c.change(folder);
      if (watched) fs::last_write_time(folder, time);
      EXPECT_EQ(search(*disk, dos + "\\*.*", attr::kDirectory), c.after) << what;
      EXPECT_EQ(disk->exists(dos + "\\OLD.TXT"),
                std::string(c.after).find("OLD.TXT") != std::string::npos)
          << what;
    }
  }
  if (on_a_local_file_system(c_)) {
    EXPECT_EQ(host_->unwatched, 0);
  }
}

// A change in the same tick of the file system's clock leaves the folder's
// time as it was: a watched folder hears of it, an unwatched one read just
// after a change is read again.
TEST_F(ListingCacheTest, AChangeThatKeepsTheFolderTimeIsSeenToo) {
  for (const bool watched : {true, false}) {
    const fs::path folder = c_ / (watched ? "W" : "U");
    put_file(folder / "A.TXT", "");
    const auto when = fs::file_time_type::clock::now() - std::chrono::milliseconds(5);
    fs::last_write_time(folder, when);
    auto disk = make_disk(watched ? host_ : std::make_shared<UnwatchedHost>());
    const std::string dos = watched ? "C:\\W\\" : "C:\\U\\";
    EXPECT_EQ(search(*disk, dos + "*.*", 0), "A.TXT 20\n") << watched;
    put_file(folder / "B.TXT", "");
    fs::last_write_time(folder, when);
    EXPECT_EQ(search(*disk, dos + "*.*", 0), "A.TXT 20\nB.TXT 20\n") << watched;
    EXPECT_TRUE(disk->exists(dos + "B.TXT")) << watched;
  }
}

// The folder a program has just written to (the menu's, after tqsys.bat) is
// read once while nothing changes in it, where it can be watched.
TEST_F(ListingCacheTest, AFolderChangedJustNowIsReadOnceWhileWatched) {
  for (const bool watched : {true, false}) {
    const fs::path folder = c_ / (watched ? "W" : "U");
    put_file(folder / "tqsys.bat", "");  // as a host program spells it: only a listing finds it
    auto host = watched ? host_ : std::make_shared<UnwatchedHost>();
    auto disk = make_disk(host);
    const std::string dos = watched ? "C:\\W\\" : "C:\\U\\";
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(disk->exists(dos + "TQSYS.BAT"));
    EXPECT_EQ(host->lists[folder.string()], watched && on_a_local_file_system(folder) ? 1 : 5);
  }
}

// A program that starts anew at every hand-off watches nothing: the end of
// a process that watched waits for the kernel. It keeps the folder-time rule.
TEST_F(ListingCacheTest, OnlyADiskToldToWatchStartsWatches) {
  const fs::path folder = c_ / "M";
  put_file(folder / "tqsys.bat", "");
  auto host = std::make_shared<CountingHost>(false);
  auto disk = make_disk(host);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(disk->exists("C:\\M\\TQSYS.BAT"));
  EXPECT_EQ(host->watched, 0);
  EXPECT_EQ(host->lists[folder.string()], 3) << "read again at every look, as just changed";
}

// Changes made in the same tick as the last look, in folders a disk has
// looked into before.
void change_in_the_same_tick(const std::vector<fs::path>& folders, const std::string& name) {
  for (const fs::path& folder : folders) {
    const auto time = fs::last_write_time(folder);
    put_file(folder / name, "");
    fs::last_write_time(folder, time);
  }
}

// Past the most folders a disk keeps, every listing and watch starts again
// without missing a change.
TEST_F(ListingCacheTest, WatchesStartAgainWithoutMissingAChange) {
  auto disk = make_disk(host_);
  std::vector<fs::path> folders;
  for (int k = 0; k < 70; ++k) {
    folders.push_back(c_ / ("F" + std::to_string(k)));
    put_file(folders.back() / "A.TXT", "");
    ASSERT_TRUE(disk->exists("C:\\F" + std::to_string(k) + "\\A.TXT"));
  }
  change_in_the_same_tick(folders, "B.TXT");
  for (int k = 0; k < 70; ++k)
    EXPECT_TRUE(disk->exists("C:\\F" + std::to_string(k) + "\\B.TXT")) << "folder " << k;
}

// A host whose watches once lose their news and say only that they did,
// as an overflowed queue does.
class LosingHost : public CountingHost {
 public:
  void watch_changes(std::vector<int>& changed, bool& all) override {
    CountingHost::watch_changes(changed, all);
    if (!std::exchange(lose, false)) return;
    changed.clear();
    all = true;
  }
  bool lose = false;
};

// News that may have been lost drops every watched listing.
TEST_F(ListingCacheTest, LostNewsOfWatchesReadsEveryFolderAgain) {
  auto host = std::make_shared<LosingHost>();
  auto disk = make_disk(host);
  const std::vector<fs::path> folders{c_ / "A", c_ / "B"};
  for (const fs::path& folder : folders) put_file(folder / "old.txt", "");
  for (const fs::path& folder : folders) age(folder);
  for (const char* dos : {"C:\\A\\OLD.TXT", "C:\\B\\OLD.TXT"}) ASSERT_TRUE(disk->exists(dos));
  change_in_the_same_tick(folders, "new.txt");
  host->lose = true;
  for (const char* dos : {"C:\\A\\NEW.TXT", "C:\\B\\NEW.TXT"}) EXPECT_TRUE(disk->exists(dos)) << dos;
  EXPECT_FALSE(host->lose) << "the disk asked for news";
}

// Every entry of a folder too big for one reader, and for one batch of
// readers, is looked at.
TEST_F(ListingCacheTest, EveryEntryOfABigFolderIsLookedAt) {
  constexpr int kFiles = 8 * 4096 + 5;
  const fs::path folder = c_ / "BIG";
  fs::create_directory(folder);
  for (int k = 0; k < kFiles; ++k) {
    char name[16];
    snprintf(name, sizeof name, "F%06d.TXT", k);
    put_file(folder / name, "1");
  }
  auto disk = make_disk();
  FindState state;
  int seen = 0, whole = 0;
  for (DosError e = disk->find_first("C:\\BIG\\*.*", 0, state); e == DosError::none;
       e = disk->find_next(state)) {
    ++seen;
    whole += state.found().size == 1;
  }
  EXPECT_EQ(seen, kFiles);
  EXPECT_EQ(whole, kFiles);
}

// A queue of changes that overflowed says that every folder may have
// changed, not that none did.
TEST(FolderWatches, AnOverflowedQueueSaysEveryFolderMayHaveChanged) {
  TempFolder temp;
  if (!on_a_local_file_system(temp.path())) GTEST_SKIP() << "no watches on this file system";
  HostFs host;
  host.allow_watches();
  const int watch = host.watch_folder(temp.path().string());
  ASSERT_GE(watch, 0);
  std::vector<int> changed;
  bool all = true;
  put_file(temp.path() / "A", "");
  host.watch_changes(changed, all);
  EXPECT_FALSE(all);
  EXPECT_EQ(changed, std::vector<int>{watch});

  int queued = 16384;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
  if (queued > 1 << 17) GTEST_SKIP() << "a queue of " << queued << " events takes too long to fill";
  for (int k = 0; k <= queued / 2; ++k) {
    fs::rename(temp.path() / "A", temp.path() / "B");
    fs::rename(temp.path() / "B", temp.path() / "A");
  }
  host.watch_changes(changed, all);
  EXPECT_TRUE(all);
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
  HostEntries entries;
  const auto kind = [](const std::string& name) {
    return name.size() % 2 ? EntryKind::directory : EntryKind::other;
  };
  // In an order of their own: every third name first, then the rest backwards.
  for (size_t k = 0; k < names.size(); k += 3) entries.add(names[k], kind(names[k]));
  for (size_t k = names.size(); k-- > 0;)
    if (k % 3 != 0) entries.add(names[k], kind(names[k]));
  const auto listing = make_listing("/x", entries);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(listing->host_names.strings(), names);
  ASSERT_EQ(listing->kinds.size(), names.size());
  for (size_t k = 0; k < names.size(); ++k)
    EXPECT_EQ(listing->kinds[k], names[k].size() % 2 ? EntryKind::directory : EntryKind::other)
        << names[k];
}

}  // namespace
}  // namespace tq::platform
