// Drives, current directories, folders and names over a temporary folder,
// and bad input that must fail cleanly.
#include <gtest/gtest.h>

#include <string>

#include "disk_fixture.h"

namespace tq::platform {
namespace {

using DirsTest = DiskTest;

// current_drive() and select_drive() count from 0 instead, so D: is 4 for current_directory() but
// 3 for select_drive().
constexpr int kA = 1, kC = 3, kD = 4;  // DOS 47h numbering: 0 is the current drive

TEST_F(DirsTest, CurrentDirectoriesArePerDrive) {
  fs::create_directories(c_ / "tqmenu" / "sub");
  fs::create_directories(d_ / "games");
  auto disk = make_disk();
  EXPECT_EQ(disk->current_drive(), 2);
  EXPECT_EQ(disk->current_path(), "C:\\");
  // The host folders are lower case, yet they are found, and the current directory is reported in
  // upper case.
  ASSERT_EQ(disk->change_directory("tqmenu"), DosError::none);
  ASSERT_EQ(disk->change_directory("sub"), DosError::none);
  EXPECT_EQ(disk->current_path(), "C:\\TQMENU\\SUB");
  ASSERT_EQ(disk->change_directory(".."), DosError::none);
  EXPECT_EQ(disk->current_directory().value, "TQMENU");

  // Changing D:'s directory leaves the current drive alone.
  ASSERT_EQ(disk->change_directory("d:\\games"), DosError::none);
  EXPECT_EQ(disk->current_path(), "C:\\TQMENU");
  EXPECT_EQ(disk->current_directory(kD).value, "GAMES");
  // Selecting D: brings back the directory set for it above, although D: was not current when that
  // was done.
  ASSERT_TRUE(disk->select_drive(3));
  EXPECT_EQ(disk->current_path(), "D:\\GAMES");
  // Each drive letter resolves against that drive's own directory, so "c:x.dat" lands in C:\TQMENU
  // while D: is current. X.DAT does not exist, and the answer is still given. A bare "C:" means
  // its current directory, and a doubled backslash is refused.
  EXPECT_EQ(disk->full_dos_path("c:x.dat"), "C:\\TQMENU\\X.DAT");
  EXPECT_EQ(disk->full_dos_path("..\\y"), "D:\\Y");
  EXPECT_EQ(disk->full_dos_path("C:"), "C:\\TQMENU");
  EXPECT_EQ(disk->full_dos_path("C:\\a\\\\b"), std::nullopt);

  // Drives 0 to 25 are A: to Z:, so 26 is one past the end. A refused selection must leave the
  // current drive at 3.
  EXPECT_FALSE(disk->select_drive(0)) << "A: is not mapped";
  EXPECT_FALSE(disk->select_drive(26));
  EXPECT_EQ(disk->current_drive(), 3);
  EXPECT_EQ(disk->current_directory(kA).error, DosError::invalid_drive);
  EXPECT_EQ(disk->current_directory(kC).value, "TQMENU");

  EXPECT_EQ(disk->change_directory("C:\\nosuch"), DosError::path_not_found);
  // From \TQMENU\SUB two steps up reach the root, and the trailing backslash is accepted. The
  // root's directory text is empty, without a backslash.
  EXPECT_EQ(disk->change_directory("C:\\tqmenu\\sub\\..\\..\\"), DosError::none);
  EXPECT_EQ(disk->current_directory(kC).value, "");

  // A child program gets the same view.
  ASSERT_EQ(disk->change_directory("C:\\TQMENU"), DosError::none);
  // The text lists the drives' directories joined by semicolons, C: first even though D: is the
  // current drive.
  const std::string view = disk->current_directories_text();
  EXPECT_EQ(view, "C:\\TQMENU;D:\\GAMES");
  auto child = make_disk();
  // The added entries are an unmapped drive, a word without a drive, an empty entry and a relative
  // path. Each must be skipped without undoing the good entries before it: the relative one names
  // C: again and must not replace C:\TQMENU.
  child->restore_current_directories(view + ";Q:\\X;garbage;;C:relative");
  EXPECT_EQ(child->current_directories_text(), view);
}

TEST_F(DirsTest, MakeDirectoryMakesOneLevel) {
  auto disk = make_disk();
  // The parent C:\TQMENU does not exist yet, and it is not made on the way.
  EXPECT_EQ(disk->make_directory("C:\\TQMENU\\SUB"), DosError::path_not_found);
  EXPECT_EQ(disk->make_directory("C:\\TQMENU"), DosError::none);
  EXPECT_EQ(disk->make_directory("c:\\tqmenu"), DosError::access_denied) << "already there";
  EXPECT_EQ(disk->make_directory("C:\\TQMENU\\SUB"), DosError::none);
  EXPECT_EQ(disk->make_directory("C:\\"), DosError::access_denied);
  EXPECT_TRUE(fs::is_directory(c_ / "TQMENU" / "SUB"));

  // The order matters from here: SUB is refused while it is current, TQMENU while it still holds
  // SUB. Only after leaving SUB can it go, and a second removal finds no such path.
  ASSERT_EQ(disk->change_directory("\\tqmenu\\sub"), DosError::none);
  EXPECT_EQ(disk->remove_directory("\\TQMENU\\SUB"), DosError::access_denied) << "current";
  ASSERT_EQ(disk->change_directory("\\"), DosError::none);
  EXPECT_EQ(disk->remove_directory("\\TQMENU"), DosError::access_denied) << "not empty";
  EXPECT_EQ(disk->remove_directory("\\TQMENU\\SUB"), DosError::none);
  EXPECT_EQ(disk->remove_directory("\\TQMENU\\SUB"), DosError::path_not_found);
}

TEST_F(DirsTest, RenameAndRemove) {
  put_file(c_ / "old.txt", "old");
  put_file(c_ / "Taken.Txt", "taken");
  put_file(c_ / "SUB" / "x", "");
  auto disk = make_disk();
  // On a host that tells case apart, old.txt could become taken.txt beside Taken.Txt, giving two
  // files with one DOS name. The target is therefore looked up without regard to case, and the
  // bytes checked below show that nothing was replaced.
  EXPECT_EQ(disk->rename("old.txt", "TAKEN.TXT"), DosError::file_exists);
  EXPECT_EQ(disk->rename("old.txt", "taken.txt"), DosError::file_exists) << "in any case";
  EXPECT_EQ(file_bytes(c_ / "Taken.Txt"), "taken");
  EXPECT_EQ(disk->rename("nothere.txt", "new.txt"), DosError::file_not_found);
  EXPECT_EQ(disk->rename("old.txt", "nodir\\new.txt"), DosError::path_not_found);
  // D: has no host folder in this test, yet the answer is about the different drive, not about a
  // missing path.
  EXPECT_EQ(disk->rename("old.txt", "D:\\new.txt"), DosError::not_same_device);
  // A rename to another folder of the same drive moves the file. The new host name is upper case
  // though it was given in lower case.
  EXPECT_EQ(disk->rename("old.txt", "sub\\new.txt"), DosError::none);
  EXPECT_EQ(file_bytes(c_ / "SUB" / "NEW.TXT"), "old");
  EXPECT_FALSE(disk->exists("old.txt"));
  EXPECT_TRUE(disk->exists("SUB\\NEW.TXT"));

  EXPECT_EQ(disk->remove("sub\\new.txt"), DosError::none);
  EXPECT_EQ(disk->remove("sub\\new.txt"), DosError::file_not_found);
  EXPECT_EQ(disk->remove("sub"), DosError::access_denied) << "a folder";
  EXPECT_FALSE(fs::exists(c_ / "SUB" / "NEW.TXT"));
}

TEST_F(DirsTest, BadInputFailsCleanly) {
  auto disk = make_disk();
  // One name of 70 letters, far over the eight that a DOS name allows.
  const std::string deep = "C:\\" + std::string(70, 'A');
  std::string too_deep = "C:";
  // Each name, such as DIR0XXX, has seven characters and is valid by itself, so only the length of
  // the whole path can be at fault.
  for (int k = 0; k < 10; ++k) too_deep += "\\DIR" + std::to_string(k) + "XXX";  // 80 characters
  const std::string huge(1 << 16, 'x');
  // Malformed paths give path_not_found even when the folder part is the root, which exists. A
  // well-formed name missing from the root would give file_not_found from open, so the two cases
  // stay distinct.
  for (const std::string& path :
       {deep, too_deep, huge, std::string("C:\\A\\\\B"), std::string("C:\\WP51\\WILD*.EXE"),
        std::string("\\\\"), std::string("C:\\\x01.TXT")}) {
    EXPECT_EQ(disk->open(path, OpenMode::read, FileMode::binary).error, DosError::path_not_found);
    EXPECT_EQ(disk->create(path, FileMode::binary).error, DosError::path_not_found);
    EXPECT_EQ(disk->make_directory(path), DosError::path_not_found);
    EXPECT_EQ(disk->change_directory(path), DosError::path_not_found);
    EXPECT_FALSE(disk->exists(path));
    EXPECT_FALSE(disk->host_path(path));
  }
  // An unmapped letter is reported as a bad drive, in either case and with or without a leading
  // backslash.
  for (const char* path : {"Q:\\X.TXT", "q:x.txt"}) {
    EXPECT_EQ(disk->open(path, OpenMode::read, FileMode::binary).error, DosError::invalid_drive);
    EXPECT_EQ(disk->create(path, FileMode::binary).error, DosError::invalid_drive);
    EXPECT_EQ(disk->change_directory(path), DosError::invalid_drive);
    FindState state;
    EXPECT_EQ(disk->find_first("Q:\\*.*", attr::kDirectory, state), DosError::invalid_drive);
  }
  // None of the failed directory changes above may have moved the current directory.
  EXPECT_EQ(disk->current_path(), "C:\\");

  // With no drives at all the current drive is still C:, number 2, but it is not mapped, so calls
  // that rely on it fail with invalid_drive.
  Disk no_drives({});
  EXPECT_EQ(no_drives.current_drive(), 2);
  EXPECT_EQ(no_drives.open("X", OpenMode::read, FileMode::binary).error, DosError::invalid_drive);
  EXPECT_EQ(no_drives.current_directory().error, DosError::invalid_drive);
}

TEST_F(DirsTest, AFolderThatVanishesBetweenCallsFailsTheNextCall) {
  put_file(c_ / "WORK" / "A.TXT", "a");
  put_file(c_ / "WORK" / "B.TXT", "b");
  auto disk = make_disk();
  ASSERT_EQ(disk->change_directory("work"), DosError::none);
  FindState state;
  // This returns one of the two files and leaves the other in the state, which is why one
  // find_next still succeeds after the folder is gone and the second does not.
  ASSERT_EQ(disk->find_first("*.*", 0, state), DosError::none);
  fs::remove_all(c_ / "WORK");
  // The search goes on from what it found, as DOS keeps it in the DTA.
  EXPECT_EQ(disk->find_next(state), DosError::none);
  EXPECT_EQ(disk->find_next(state), DosError::no_more_files);
  // The missing part is the current directory itself, so the error is path_not_found and not
  // file_not_found.
  EXPECT_EQ(disk->open("a.txt", OpenMode::read, FileMode::binary).error, DosError::path_not_found);
  EXPECT_EQ(disk->create("c.txt", FileMode::binary).error, DosError::path_not_found);
  EXPECT_EQ(disk->find_first("*.*", 0, state), DosError::path_not_found);
  // The current directory stays as set until it is changed, even with no folder behind it. A path
  // from the root still leads out.
  EXPECT_EQ(disk->current_path(), "C:\\WORK");
  EXPECT_EQ(disk->change_directory("\\"), DosError::none);
}

TEST_F(DirsTest, HostPathsAndBack) {
  put_file(c_ / "WP51" / "wp.exe", "");
  fs::create_directory(d_);
  auto disk = make_disk();
  // The result uses the host's spelling, not the caller's. A file that does not exist has no such
  // spelling, so NEW.EXE below gives nullopt.
  EXPECT_EQ(disk->host_path("c:\\wp51\\WP.EXE"), (c_ / "WP51" / "wp.exe").string());
  EXPECT_EQ(disk->host_path("C:\\"), c_.string());
  EXPECT_EQ(disk->host_path("C:\\WP51\\"), (c_ / "WP51").string());
  EXPECT_EQ(disk->host_path("C:\\WP51\\NEW.EXE"), std::nullopt);
  EXPECT_EQ(disk->dos_path_of((c_ / "WP51" / "wp.exe").string()), "C:\\WP51\\WP.EXE");
  EXPECT_EQ(disk->dos_path_of((c_ / "WP51" / ".." / "WP51").string()), "C:\\WP51");
  EXPECT_EQ(disk->dos_path_of(c_.string()), "C:\\");
  EXPECT_EQ(disk->dos_path_of(d_.string() + "/"), "D:\\");
  EXPECT_EQ(disk->dos_path_of((c_ / "WP51" / "missing").string()), std::nullopt);
  EXPECT_EQ(disk->dos_path_of(temp_.path().string()), std::nullopt);
  EXPECT_EQ(disk->dos_path_of((temp_.path() / "cx").string()), std::nullopt) << "not inside c";

  // A link inside a drive keeps its place; a drive reached by a link is found.
  put_file(temp_.path() / "outside" / "prog.exe", "");
  // The link's target lies outside both drives, so resolving the link fully would leave a path
  // with no DOS name. The path must stay under c/LINK in both directions.
  fs::create_directory_symlink(temp_.path() / "outside", c_ / "LINK");
  const std::string through_link = disk->host_path("C:\\LINK\\PROG.EXE").value_or("");
  EXPECT_EQ(through_link, (c_ / "LINK" / "prog.exe").string());
  EXPECT_EQ(disk->dos_path_of(through_link), "C:\\LINK\\PROG.EXE");
  fs::create_directory_symlink(c_, temp_.path() / "c-link");
  // Here the drive's own folder is the link and the path asked about is the real one, so the two
  // match only once the link is resolved.
  Disk linked(DriveMap{{'E', (temp_.path() / "c-link").string()}});
  EXPECT_EQ(linked.dos_path_of((c_ / "WP51" / "wp.exe").string()), "E:\\WP51\\WP.EXE");
}

}  // namespace
}  // namespace tq::platform
