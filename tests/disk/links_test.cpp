// Symbolic links on a drive: followed wherever they lead, unless the drive
// is confined to its folder, where a link that leads outside is refused and
// one that stays inside works as any folder or file.
#include <gtest/gtest.h>

#include <functional>

#include "disk_fixture.h"

namespace tq::platform {
namespace {

// Lays out a drive with links of both kinds: OUT, SECRET.TXT and NEXT lead out of its folder, IN
// and NOTE.TXT lead to WORK within it. The tests run the same operations on a confined and an
// unconfined disk over this one tree.
class LinksTest : public DiskTest {
 protected:
  LinksTest() {
    put_file(outside_ / "SECRET.TXT", "outside");
    put_file(c_ / "WORK" / "NOTE.TXT", "inside");
    fs::create_directory_symlink(outside_, c_ / "OUT");
    fs::create_symlink(outside_ / "SECRET.TXT", c_ / "SECRET.TXT");
    fs::create_directory_symlink(c_ / "WORK", c_ / "IN");
    fs::create_symlink(c_ / "WORK" / "NOTE.TXT", c_ / "NOTE.TXT");
    // A link beside the drive's folder whose name starts as the folder's.
    fs::create_directory(temp_.path() / "c2");
    // If the check for being inside only compared the start of the path's text, c2 would pass as
    // part of the drive's folder.
    fs::create_directory_symlink(temp_.path() / "c2", c_ / "NEXT");
  }

  std::unique_ptr<Disk> disk(bool confined) {
    auto d = make_disk();
    if (confined) d->confine('c');
    return d;
  }

  fs::path outside_ = temp_.path() / "outside";
};

// One operation on a disk, giving its error, or none when it went through, so one table serves
// both the test that expects refusals and the one that expects success.
struct Step {
  const char* what;
  std::function<DosError(Disk&)> run;
};

DosError read_of(Disk& disk, std::string_view path) {
  return disk.read_file(path, FileMode::binary).error;
}

// Several of these change the tree when they succeed: they rewrite or remove SECRET.TXT, or move
// NOTE.TXT out of WORK. A test that lets them through must lay the files again before each step.
const Step kThroughLinksOut[] = {
    {"read a file in a linked folder", [](Disk& d) { return read_of(d, "C:\\OUT\\SECRET.TXT"); }},
    {"read a linked file", [](Disk& d) { return read_of(d, "C:\\SECRET.TXT"); }},
    {"rewrite a linked file",
     [](Disk& d) { return d.write_file("C:\\SECRET.TXT", "x", FileMode::binary); }},
    {"create in a linked folder",
     [](Disk& d) { return d.write_file("C:\\OUT\\NEW.TXT", "x", FileMode::binary); }},
    {"change to a linked folder", [](Disk& d) { return d.change_directory("C:\\OUT"); }},
    {"make a folder in it", [](Disk& d) { return d.make_directory("C:\\OUT\\SUB"); }},
    {"remove a file in it", [](Disk& d) { return d.remove("C:\\OUT\\SECRET.TXT"); }},
    {"rename a file into it",
     [](Disk& d) { return d.rename("C:\\WORK\\NOTE.TXT", "C:\\OUT\\NOTE.TXT"); }},
    {"search it",
     [](Disk& d) {
       FindState state;
       return d.find_first("C:\\OUT\\*.*", 0, state);
     }},
    {"a folder beside the drive's",
     [](Disk& d) { return d.write_file("C:\\NEXT\\X", "x", FileMode::binary); }},
};

TEST_F(LinksTest, AConfinedDriveRefusesEveryWayThroughALinkThatLeadsOutside) {
  for (const Step& step : kThroughLinksOut) {
    // A new disk for each step, so that no current folder carries over from the step before.
    auto confined = disk(true);
    EXPECT_EQ(step.run(*confined), DosError::access_denied) << step.what;
  }
  EXPECT_FALSE(disk(true)->host_path("C:\\OUT\\SECRET.TXT")) << "nor is a program found there";
  // An error alone would not show that nothing was done first: the old text is still there, no new
  // file or folder has appeared, and the refused rename has left NOTE.TXT in its place.
  EXPECT_EQ(file_bytes(outside_ / "SECRET.TXT"), "outside");
  EXPECT_EQ(host_listing(outside_), "SECRET.TXT\n");
  EXPECT_EQ(host_listing(c_ / "WORK"), "NOTE.TXT\n");
}

TEST_F(LinksTest, ADriveFollowsItsLinksUnlessConfinedAndLinksInsideAlwaysWork) {
  for (const Step& step : kThroughLinksOut) {
    // Undoes what the step before did. The links in the drive hold only paths, so they work again
    // once the folders are back under the same names.
    fs::remove_all(outside_);
    put_file(outside_ / "SECRET.TXT", "outside");
    fs::remove_all(c_ / "WORK");
    put_file(c_ / "WORK" / "NOTE.TXT", "inside");
    auto free = disk(false);
    EXPECT_EQ(step.run(*free), DosError::none) << step.what;
  }
  // The last two steps leave WORK alone, so NOTE.TXT still reads "inside" here.
  auto confined = disk(true);
  EXPECT_EQ(confined->read_file("C:\\IN\\NOTE.TXT", FileMode::binary).value, "inside");
  EXPECT_EQ(confined->read_file("C:\\NOTE.TXT", FileMode::binary).value, "inside");
  EXPECT_EQ(confined->write_file("C:\\IN\\NEW.TXT", "new", FileMode::binary), DosError::none);
  EXPECT_EQ(confined->change_directory("C:\\IN"), DosError::none);
  EXPECT_EQ(file_bytes(c_ / "WORK" / "NEW.TXT"), "new");
  // The letter was given as a small c and is reported as a capital.
  EXPECT_EQ(confined->confined(), "C");
}

// The session's hand-off files live in a folder of their own, outside every
// drive: a confined drive still reaches them.
TEST_F(LinksTest, AConfinedDriveStillReachesTheSessionsHandOffFiles) {
  // This folder lies beside the drive's, where a confined drive would refuse a link to lead.
  // TQSYS.BAT gets there by its name, not through a link.
  const fs::path session = temp_.path() / "session";
  fs::create_directory(session);
  auto confined = disk(true);
  confined->keep_hand_offs_in(session.string());
  EXPECT_EQ(confined->write_file("C:\\TQSYS.BAT", "@ECHO OFF\n", FileMode::text), DosError::none);
  EXPECT_EQ(confined->read_file("C:\\TQSYS.BAT", FileMode::text).value, "@ECHO OFF\n");
  EXPECT_EQ(file_bytes(session / "TQSYS.BAT"), "@ECHO OFF\r\n");
}

// A drive whose own folder is reached through a link is inside itself.
TEST(ConfinedDrive, ItsFolderMayItselfBeALink) {
  TempFolder temp;
  put_file(temp.path() / "real" / "A.TXT", "a");
  fs::create_directory_symlink(temp.path() / "real", temp.path() / "c");
  // The drive is mapped to the link, while its files really lie under "real". Comparing a file's
  // resolved path with the unresolved folder name would refuse the drive its own files. Both an
  // existing file and a new one are tried.
  Disk disk(DriveMap{{'C', (temp.path() / "c").string()}});
  disk.confine('C');
  EXPECT_EQ(disk.read_file("C:\\A.TXT", FileMode::binary).value, "a");
  EXPECT_EQ(disk.write_file("C:\\B.TXT", "b", FileMode::binary), DosError::none);
}

}  // namespace
}  // namespace tq::platform
