// Directory search over a temporary folder: masks, attributes, "." and "..",
// short aliases that resolve back.
#include <map>
#include <gtest/gtest.h>

#include <string>

#include "disk_fixture.h"

namespace tq::platform {
namespace {

using SearchTest = DiskTest;

// Search attributes as DOS takes them: without these bits, directories, hidden and system entries
// stay out of the results.
constexpr uint8_t kDirs = attr::kDirectory;
constexpr uint8_t kAll = attr::kDirectory | attr::kHidden | attr::kSystem;

// Results come in byte order of the host names, not of the names shown: setup.exe is listed last
// because lower case sorts after upper case.
TEST_F(SearchTest, MasksSelectByDosRules) {
  for (const char* name : {"WP.EXE", "setup.exe", "README", "READ.ME", "GO.BAT", "A.EXE.BAK"})
    put_file(c_ / name, "");
  auto disk = make_disk();
  struct Case {
    const char* spec;
    const char* expected;
  };
  // A.EXE.BAK has two dots, so it is matched by its alias A_EXE~1.BAK, whose extension is BAK, and
  // *.EXE passes it by. A lone * asks for an empty extension, which only README has. In READ?.*
  // the question mark may stand for no character, so READ.ME matches, but README has six letters
  // before the dot and is too long.
  const Case cases[] = {
      {"*.*", "A_EXE~1.BAK 20\nGO.BAT 20\nREAD.ME 20\nREADME 20\nWP.EXE 20\nSETUP.EXE 20\n"},
      {"*.EXE", "WP.EXE 20\nSETUP.EXE 20\n"},
      {"c:\\*.exe", "WP.EXE 20\nSETUP.EXE 20\n"},
      {"*", "README 20\n"},
      {"READ*.*", "READ.ME 20\nREADME 20\n"},
      {"READ?.*", "READ.ME 20\n"},
      {"??.*", "GO.BAT 20\nWP.EXE 20\n"},
      {"*.COM", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(search(*disk, c.spec, 0), c.expected) << c.spec;

  // A folder that exists but holds no match gives a different error from a folder that does not
  // exist. A bare root names nothing to search for and counts as a path error.
  FindState state;
  EXPECT_EQ(disk->find_first("*.COM", 0, state), DosError::no_more_files);
  EXPECT_EQ(disk->find_first("nodir\\*.*", 0, state), DosError::path_not_found);
  EXPECT_EQ(disk->find_first("Q:\\*.*", 0, state), DosError::invalid_drive);
  EXPECT_EQ(disk->find_first("C:\\", 0, state), DosError::path_not_found);
}

// Hidden and directory bits add to the plain files rather than select only their own kind.
// Read-only is no filter: LOCKED.TXT comes back even for 0, with 21 for archive and read-only.
TEST_F(SearchTest, AttributesDecideWhatIsReturned) {
  put_file(c_ / "FILE.TXT", "12345");
  put_file(c_ / ".hidden", "");
  put_file(c_ / "GAMES" / "X", "");
  put_file(c_ / ".config" / "X", "");
  put_file(c_ / "LOCKED.TXT", "");
  fs::permissions(c_ / "LOCKED.TXT", fs::perms::owner_read);
  fs::create_directory(c_ / "OLD");
  // The folder has no write permission, yet it is expected as plain 10 below: the read-only bit is
  // shown for files, not for directories.
  fs::permissions(c_ / "OLD", fs::perms::owner_read | fs::perms::owner_exec);
  auto disk = make_disk();
  EXPECT_EQ(search(*disk, "*.*", 0), "FILE.TXT 20\nLOCKED.TXT 21\n");
  EXPECT_EQ(search(*disk, "*.*", kDirs), "FILE.TXT 20\nGAMES 10\nLOCKED.TXT 21\nOLD 10\n");
  // .config is both hidden and a directory, so one bit is not enough: it is missing here and
  // appears only with kAll.
  EXPECT_EQ(search(*disk, "*.*", attr::kHidden), "HIDDEN~1 22\nFILE.TXT 20\nLOCKED.TXT 21\n");
  EXPECT_EQ(search(*disk, "*.*", kAll),
            "CONFIG~1 12\nHIDDEN~1 22\nFILE.TXT 20\nGAMES 10\nLOCKED.TXT 21\nOLD 10\n");
  EXPECT_EQ(search(*disk, "*.*", attr::kVolume), "");

  FindState state;
  ASSERT_EQ(disk->find_first("file.txt", 0, state), DosError::none);
  EXPECT_EQ(state.found().size, 5u);
  EXPECT_NE(state.found().dos_date, 0);
  // Asking again after the end must give the same answer, so a caller that looks once too often
  // does not start over or fail otherwise.
  EXPECT_EQ(disk->find_next(state), DosError::no_more_files);
  EXPECT_EQ(disk->find_next(state), DosError::no_more_files);
}

// A host whose folder reads may say nothing of an entry's kind, as some
// file systems do, and that counts the entries looked at one by one.
class KindsHost : public HostFs {
 public:
  // The real read comes first and its kinds are then blanked, so the names stay right and only the
  // kinds are missing.
  HostError list(const std::string& folder, HostEntries& entries) override {
    const HostError e = HostFs::list(folder, entries);
    if (!kinds_known)
      for (EntryKind& kind : entries.kinds) kind = EntryKind::unknown;
    return e;
  }
  void stat_entries(const std::string& folder, std::span<const std::string_view> names,
                    std::vector<HostStat>& out, std::vector<HostError>& errors,
                    bool dos_times) override {
    // Counts names, not calls: a batch of eight entries adds eight.
    looked_at += names.size();
    HostFs::stat_entries(folder, names, out, errors, dos_times);
  }
  bool kinds_known = true;
  size_t looked_at = 0;
};

// Two searches over the same folder differ only in the read-only bit, which needs the file's mode:
// LOCKED.TXT and the link to it are 21 in full and 20 by kinds.
TEST_F(SearchTest, KindsAloneGiveTheBitsOfAFullSearchButReadOnly) {
  put_file(c_ / "FILE.TXT", "12345");
  put_file(c_ / ".hidden", "");
  put_file(c_ / ".config" / "X", "");
  fs::create_directory(c_ / "GAMES");
  put_file(c_ / "LOCKED.TXT", "");
  fs::permissions(c_ / "LOCKED.TXT", fs::perms::owner_read);
  fs::create_directory_symlink(c_ / "GAMES", c_ / "LINKDIR");
  fs::create_symlink(c_ / "LOCKED.TXT", c_ / "LINKRO.TXT");
  // The target is never made, so neither expected listing holds this name, although the link is
  // still one of the entries looked at.
  fs::create_symlink(c_ / "NOWHERE", c_ / "DANGLING");
  const std::string full =
      "CONFIG~1 12\nHIDDEN~1 22\nFILE.TXT 20\nGAMES 10\nLINKDIR 10\nLINKRO.TXT 21\nLOCKED.TXT 21\n";
  const std::string kinds =
      "CONFIG~1 12\nHIDDEN~1 22\nFILE.TXT 20\nGAMES 10\nLINKDIR 10\nLINKRO.TXT 20\nLOCKED.TXT 20\n";
  for (const bool known : {true, false}) {
    auto host = std::make_shared<KindsHost>();
    host->kinds_known = known;
    auto disk = make_disk(host);
    EXPECT_EQ(search(*disk, "*.*", kAll), full) << "kinds known " << known;
    // The full search before this has already added to the count; from here it holds only what the
    // search by kinds looks at.
    host->looked_at = 0;
    EXPECT_EQ(search(*disk, "*.*", kAll, FindDetail::kinds), kinds) << "kinds known " << known;
    // The links, or every entry when the read does not tell.
    EXPECT_EQ(host->looked_at, known ? 3u : 8u) << "kinds known " << known;
    FindState state;
    // The file holds five bytes; a search by kinds leaves the size at 0, so callers must not rely
    // on it.
    ASSERT_EQ(disk->find_first("FILE.TXT", 0, state, FindDetail::kinds), DosError::none);
    EXPECT_EQ(state.found().size, 0u);
  }
}

// The owner's execute bit decides, so the file that only others may run is not told. BIN takes
// part in the search, as kDirs is given, but a directory is not a program whatever its mode. A
// link answers for its target: top counts because htop does, and NOTES does not.
TEST_F(SearchTest, HostExecutablesAreToldByAFullSearchAndOneForPrograms) {
  const auto rwx = fs::perms::owner_all;
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  put_file(c_ / "htop", "");
  fs::permissions(c_ / "htop", rwx);
  put_file(c_ / "NOTES.TXT", "");
  fs::permissions(c_ / "NOTES.TXT", rw);
  put_file(c_ / "others", "");  // only others may run it
  fs::permissions(c_ / "others", rw | fs::perms::others_exec);
  fs::create_directory(c_ / "BIN");
  fs::create_symlink(c_ / "htop", c_ / "top");
  fs::create_symlink(c_ / "NOTES.TXT", c_ / "NOTES");
  auto disk = make_disk();
  const auto executables = [&](FindDetail detail) {
    std::string out;
    FindState state;
    for (auto e = disk->find_first("*.*", kDirs, state, detail); e == DosError::none;
         e = disk->find_next(state))
      if (state.found().host_executable) out += state.found().name + " ";
    return out;
  };
  EXPECT_EQ(executables(FindDetail::full), "HTOP TOP ");
  EXPECT_EQ(executables(FindDetail::programs), "HTOP TOP ");
  EXPECT_EQ(executables(FindDetail::kinds), "") << "kinds alone look at no file";
}

// What a search for programs learnt of a watched folder's entries lasts
// only until one of them changes its mode, or goes.
TEST_F(SearchTest, AChangedExecuteBitIsSeenByTheNextSearchOfAWatchedFolder) {
  if (!on_a_local_file_system(c_)) GTEST_SKIP() << "no watches on this file system";
  put_file(c_ / "tool", "");
  put_file(c_ / "gone", "");
  fs::permissions(c_ / "gone", fs::perms::owner_all);
  auto host = std::make_shared<KindsHost>();
  host->allow_watches();
  auto disk = make_disk(host);
  // Lists the names found, with a plus after those the host can run, so that a lost entry and a
  // changed bit both show in one string.
  const auto executables = [&] {
    std::string out;
    FindState state;
    for (auto e = disk->find_first("*.*", 0, state, FindDetail::programs); e == DosError::none;
         e = disk->find_next(state))
      out += state.found().name + (state.found().host_executable ? "+ " : " ");
    return out;
  };
  EXPECT_EQ(executables(), "GONE+ TOOL ");
  // The second search must leave this count as it is, which shows that its answers came from what
  // the disk had kept.
  const size_t first_looks = host->looked_at;
  EXPECT_EQ(executables(), "GONE+ TOOL ");
  EXPECT_EQ(host->looked_at, first_looks) << "an unchanged folder is not looked at again";
  // Changing a file's mode leaves the folder's modification time alone, so only the watch can tell
  // the disk of it.
  fs::permissions(c_ / "tool", fs::perms::owner_all);
  EXPECT_EQ(executables(), "GONE+ TOOL+ ");
  fs::remove(c_ / "gone");
  EXPECT_EQ(executables(), "TOOL+ ");
}

// A big folder's aliases stay as they were when it is read again after a
// change, whether its alias table lives in its file (and is read again) or
// only in this process.
TEST_F(SearchTest, ABigFolderKeepsItsAliasesWhenReadAgain) {
  constexpr int kNames = 5000;
  fs::create_directory(c_ / "BIG");
  // The names share their first six characters, so they compete for the same run of alias numbers,
  // and a renumbering would show at once.
  for (int k = 0; k < kNames; ++k) put_file(c_ / "BIG" / ("long name " + std::to_string(k) + ".txt"), "");
  for (const bool own_file : {true, false}) {
    auto disk = own_file ? make_disk()
                         : std::make_unique<Disk>(DriveMap{{'C', c_.string()}}, nullptr, "");
    // Maps host path to alias by resolving the names found, so an alias that led to another file
    // would show up as a change too.
    const auto aliases = [&] {
      std::map<std::string, std::string> by_host;
      FindState state;
      for (auto e = disk->find_first("C:\\BIG\\*.*", 0, state, FindDetail::kinds);
           e == DosError::none; e = disk->find_next(state))
        by_host[*disk->host_path("C:\\BIG\\" + state.found().name)] = state.found().name;
      return by_host;
    };
    const auto before = aliases();
    // At least, not exactly: the second round also finds the file that the first one added. That
    // is also why the two rounds add different names.
    ASSERT_GE(before.size(), static_cast<size_t>(kNames));
    // First in byte order: without the aliases kept it would take the first.
    put_file(c_ / "BIG" / ("long name " + std::string(own_file ? "!" : "#") + ".txt"), "");
    auto after = aliases();
    size_t changed = 0;
    // A host path that is gone from the second listing reads as an empty alias here and so counts
    // as changed. The added file is not in the first map and is not compared.
    for (const auto& [host, alias] : before) changed += after[host] != alias;
    EXPECT_EQ(changed, 0u) << "table in its file " << own_file;
  }
}

// The two dot entries are directories and must also match the mask: they go missing without kDirs,
// and with *.COM.
TEST_F(SearchTest, SubdirectoriesBeginWithDotAndDotDot) {
  put_file(c_ / "DOS" / "EDIT.COM", "");
  fs::create_directory(c_ / "DOS" / "TEMP");
  auto disk = make_disk();
  EXPECT_EQ(search(*disk, "C:\\DOS\\*.*", kDirs), ". 10\n.. 10\nEDIT.COM 20\nTEMP 10\n");
  EXPECT_EQ(search(*disk, "C:\\DOS\\*.*", 0), "EDIT.COM 20\n");
  EXPECT_EQ(search(*disk, "C:\\DOS\\*.COM", kDirs), "EDIT.COM 20\n");
  EXPECT_EQ(search(*disk, "C:\\*.*", kDirs), "DOS 10\n") << "the root has no . and ..";
}

TEST_F(SearchTest, AliasesAreStableAndResolveBack) {
  put_file(c_ / "Program Files" / "My Editor" / "editor.exe", "ed");
  put_file(c_ / "Program Data" / "x", "");
  put_file(c_ / "longfilename.txt", "long");
  put_file(c_ / "FOO", "bare");
  put_file(c_ / "FOO.EXE", "exe");
  put_file(c_ / "a+b.txt", "plus");
  auto disk = make_disk();
  const std::string listing = search(*disk, "*.*", kDirs);
  // Numbers follow byte order of the host names: Program Data sorts before Program Files and takes
  // PROGRA~1, so the paths below go through PROGRA~2.
  EXPECT_EQ(listing, "FOO 20\nFOO.EXE 20\nPROGRA~1 10\nPROGRA~2 10\nA_B~1.TXT 20\nLONGFI~1.TXT 20\n");
  EXPECT_EQ(search(*disk, "*.*", kDirs), listing) << "a second listing gives the same names";
  Disk another(disk->drives());
  EXPECT_EQ(search(another, "*.*", kDirs), listing) << "so does another disk over the folder";

  EXPECT_EQ(disk->read_file("longfi~1.txt", FileMode::binary).value, "long");
  // FOO and FOO.EXE lie side by side to show that a bare name opens the bare file and is not
  // completed with an extension.
  EXPECT_EQ(disk->read_file("FOO", FileMode::binary).value, "bare");
  EXPECT_EQ(disk->read_file("FOO.EXE", FileMode::binary).value, "exe");
  EXPECT_EQ(disk->read_file("A_B~1.TXT", FileMode::binary).value, "plus");
  EXPECT_EQ(disk->open("A_B.TXT", OpenMode::read, FileMode::binary).error,
            DosError::file_not_found) << "a spelling that lost characters is no plain name";
  // Aliases resolve at each step of a path, not only in its last name.
  EXPECT_EQ(disk->read_file("PROGRA~2\\MY_EDI~1\\EDITOR.EXE", FileMode::binary).value, "ed");
  EXPECT_EQ(search(*disk, "PROGRA~2\\MY_EDI~1\\*.*", 0), "EDITOR.EXE 20\n");

  // Typed in lower case, the path is kept and reported in upper case.
  ASSERT_EQ(disk->change_directory("progra~2\\my_edi~1"), DosError::none);
  EXPECT_EQ(disk->current_path(), "C:\\PROGRA~2\\MY_EDI~1");
  // A relative name starts from the current directory and comes back in the host's own spelling;
  // the check after it goes the other way, from host path to aliases.
  EXPECT_EQ(disk->host_path("editor.exe"),
            (c_ / "Program Files" / "My Editor" / "editor.exe").string());
  EXPECT_EQ(disk->dos_path_of((c_ / "Program Files" / "My Editor" / "editor.exe").string()),
            "C:\\PROGRA~2\\MY_EDI~1\\EDITOR.EXE");
}

}  // namespace
}  // namespace tq::platform
