// The hand-off files of a session: kept in the session's own folder, so
// that sessions on one drive never see each other's, and hidden from the
// drive's folders while a session runs.
#include <sys/stat.h>

#include "disk_fixture.h"

namespace tq::platform {
namespace {

class HandOffTest : public DiskTest {
 protected:
  HandOffTest() {
    for (const auto& s : {one_, two_}) {
      fs::create_directory(s);
      fs::permissions(s, fs::perms::owner_all);
    }
    // What a program run outside a session left in the installation folder.
    put_file(c_ / "TQMENU" / "TQSYS.BAT", "outside");
    put_file(c_ / "TQMENU" / "tqdos.inf", "outside");
    put_file(c_ / "TQMENU" / "TQM.DAT", "menu");
  }
  std::unique_ptr<Disk> session_disk(const fs::path& folder) {
    auto disk = make_disk();
    disk->keep_hand_offs_in(folder.string());
    disk->change_directory("C:\\TQMENU");
    return disk;
  }

  fs::path one_ = temp_.path() / "one";
  fs::path two_ = temp_.path() / "two";
};

TEST_F(HandOffTest, EverySessionHasItsOwnAndTheDrivesShowNone) {
  auto one = session_disk(one_);
  auto two = session_disk(two_);
  auto outside = make_disk();
  outside->change_directory("C:\\TQMENU");
  for (const std::string name : {"TQSYS.BAT", "TQDOS.INF"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(one->write_file(name, "one", FileMode::binary), DosError::none);
    ASSERT_EQ(two->write_file(name, "two", FileMode::binary), DosError::none);
    EXPECT_EQ(file_bytes(one_ / name), "one");
    EXPECT_EQ(file_bytes(two_ / name), "two");
    EXPECT_EQ(outside->read_file(name, FileMode::binary).value, "outside");
    // Every folder of every drive names the session's one file.
    for (const char* path : {"", "C:\\", "\\TQMENU\\", "C:..\\"})
      EXPECT_EQ(one->read_file(path + name, FileMode::binary).value, "one") << path;
    EXPECT_EQ(one->read_file("\\NOWHERE\\" + name, FileMode::binary).error,
              DosError::path_not_found)
        << "the folders on the way are still looked for";
    EXPECT_EQ(one->remove(name), DosError::none);
    EXPECT_FALSE(one->exists(name));
    EXPECT_TRUE(two->exists(name));
  }
  EXPECT_EQ(search(*one, "C:\\TQMENU\\*.*", 0), "TQM.DAT 20\n") << "outside files hidden";
  EXPECT_EQ(search(*outside, "C:\\TQMENU\\*.*", 0), "TQM.DAT 20\nTQSYS.BAT 20\nTQDOS.INF 20\n");
  EXPECT_EQ(file_bytes(c_ / "TQMENU" / "TQSYS.BAT"), "outside");
  EXPECT_EQ(host_listing(c_ / "TQMENU"), "TQM.DAT\nTQSYS.BAT\ntqdos.inf\n");
}

// A session folder that cannot be trusted, or that has gone, takes no
// hand-off: the menu's choice fails, told, rather than land where anyone
// may read or change it. Other files are as before.
TEST_F(HandOffTest, WithoutItsFolderASessionHandsNothingOff) {
  for (const std::string& folder : {std::string(), (temp_.path() / "gone").string()}) {
    auto disk = make_disk();
    disk->keep_hand_offs_in(folder);
    disk->change_directory("C:\\TQMENU");
    EXPECT_EQ(disk->write_file("TQSYS.BAT", "x", FileMode::text), DosError::access_denied);
    EXPECT_EQ(disk->read_file("TQSYS.BAT", FileMode::text).error, DosError::access_denied);
    EXPECT_FALSE(disk->exists("TQDOS.INF"));
    EXPECT_EQ(disk->read_file("TQM.DAT", FileMode::text).value, "menu");
  }
}

}  // namespace
}  // namespace tq::platform
