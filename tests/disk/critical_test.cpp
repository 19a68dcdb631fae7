// "Drive not ready" and "write protected" reaching the critical-error hook,
// and rewrites that leave the old file whole when they fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk_fixture.h"

namespace tq::platform {
namespace {

// A host that fails chosen calls, as a full or read-only device would.
class FaultyHost : public HostFs {
 public:
  int failing_writes = 0;   // the next so many writes fail with no_space
  int read_only_calls = 0;  // the next so many changes fail with read_only
  // Unlike the two counters, this flag and rename_error stay in force until the test resets them.
  bool fail_sync = false;
  HostError rename_error = HostError::none;  // what the next renames fail with

  HostError write(int fd, std::span<const uint8_t> bytes, size_t& written) override {
    if (failing_writes > 0) {
      // The count drops before the partial write, so with failing_writes at 1 the next call
      // already goes through whole. An odd length rounds down: 13 bytes let 6 out.
      --failing_writes;
      // Half gets out before the device is full.
      HostFs::write(fd, bytes.first(bytes.size() / 2), written);
      return HostError::no_space;
    }
    return HostFs::write(fd, bytes, written);
  }
  HostError make_directory(const std::string& path) override {
    return refuse() ? HostError::read_only : HostFs::make_directory(path);
  }
  HostError create_new(const std::string& path, uint32_t permissions, int& fd) override {
    return refuse() ? HostError::read_only : HostFs::create_new(path, permissions, fd);
  }
  HostError sync(int fd) override { return fail_sync ? HostError::other : HostFs::sync(fd); }
  HostError rename(const std::string& from, const std::string& to, bool replace) override {
    return rename_error != HostError::none ? rename_error : HostFs::rename(from, to, replace);
  }

 private:
  // Uses up one refusal per call. make_directory and create_new draw on the same counter, so with
  // read_only_calls at 1 only the first of them to be called is refused.
  bool refuse() {
    if (read_only_calls == 0) return false;
    --read_only_calls;
    return true;
  }
};

class CriticalTest : public DiskTest {
 protected:
  // Installs a hook that records its calls and answers from `answers` (then
  // fail), running `before_answer` first.
  void install_hook(
      Disk& disk, std::vector<CriticalAction> answers,
      std::function<void()> before_answer = [] {}) {
    // The call is recorded before before_answer runs, so that function sees a count that includes
    // the present call. The same count picks the answer: with two answers, calls 1 and 2 get
    // answers[0] and answers[1], and call 3 gets fail. The lambda holds this, so the hook must not
    // run once the fixture is gone.
    disk.set_critical_error_hook([this, answers, before_answer](const CriticalError& e) {
      calls.push_back(e);
      before_answer();
      return calls.size() <= answers.size() ? answers[calls.size() - 1] : CriticalAction::fail;
    });
  }
  std::vector<CriticalError> calls;
};

TEST_F(CriticalTest, DriveNotReadyReachesTheHookAndRetrySucceedsOnceTheFolderIsThere) {
  auto disk = make_disk();
  // The first retry still finds no folder and brings a second call. Only that one makes the
  // folder, so the second retry succeeds and the write ends with two calls recorded.
  install_hook(*disk, {CriticalAction::retry, CriticalAction::retry}, [&] {
    if (calls.size() == 2) fs::create_directory(d_);
  });
  EXPECT_EQ(disk->write_file("D:\\SAVE.DAT", "x", FileMode::binary), DosError::none);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, CriticalError::Kind::not_ready);
  EXPECT_EQ(calls[0].drive, 'D');
  EXPECT_TRUE(calls[0].writing);
  EXPECT_EQ(file_bytes(d_ / "SAVE.DAT"), "x");
}

TEST_F(CriticalTest, DriveNotReadyFailsEveryCallThatTouchesTheDrive) {
  auto disk = make_disk();
  install_hook(*disk, {});
  FindState state;
  EXPECT_EQ(disk->find_first("D:\\*.*", attr::kDirectory, state), DosError::not_ready);
  EXPECT_EQ(disk->open("D:\\X", OpenMode::read, FileMode::binary).error, DosError::not_ready);
  EXPECT_EQ(disk->change_directory("D:\\"), DosError::not_ready);
  EXPECT_FALSE(disk->exists("D:\\X"));
  // An answer of fail ends the operation at once, so the four operations above make one call each.
  // The first was find_first, which only reads, hence writing is false.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_FALSE(calls[0].writing);
  // Selecting the drive and asking its directory do not touch it.
  EXPECT_TRUE(disk->select_drive(3));
  // Drive 3 is D, counting from A as 0. Its current directory is the root, given as an empty
  // string.
  EXPECT_EQ(disk->current_directory().value, "");
  EXPECT_EQ(calls.size(), 4u);

  // With no hook to ask, the error goes straight back to the caller, just as if a hook had
  // answered fail.
  Disk without_hook(disk->drives());
  EXPECT_EQ(without_hook.make_directory("D:\\X"), DosError::not_ready);
}

TEST_F(CriticalTest, AReadOnlyFolderIsWriteProtectedUntilTheHookFixesIt) {
  fs::create_directory(c_ / "LOCKED");
  put_file(c_ / "LOCKED" / "OLD.TXT", "old");
  // Read and execute let the folder be listed and its files opened; the lacking write bit bars
  // adding, removing and renaming entries. Root is not held back by these bits, so the test needs
  // an ordinary user.
  fs::permissions(c_ / "LOCKED", fs::perms::owner_read | fs::perms::owner_exec);
  auto disk = make_disk();
  install_hook(*disk, {});
  EXPECT_EQ(disk->create("locked\\new.txt", FileMode::text).error, DosError::write_protected);
  EXPECT_EQ(disk->make_directory("locked\\sub"), DosError::write_protected);
  EXPECT_EQ(disk->remove("locked\\old.txt"), DosError::write_protected);
  EXPECT_EQ(disk->rename("locked\\old.txt", "locked\\x.txt"), DosError::write_protected);
  ASSERT_EQ(calls.size(), 4u);
  for (const auto& call : calls) {
    EXPECT_EQ(call.kind, CriticalError::Kind::write_protected);
    EXPECT_TRUE(call.writing);
  }
  EXPECT_EQ(disk->read_file("locked\\old.txt", FileMode::text).value, "old") << "reading works";

  // The hook picks its answer by the size of calls. With the four old entries left in, the next
  // call would count as the fifth and get fail instead of retry.
  calls.clear();
  install_hook(*disk, {CriticalAction::retry},
               [&] { fs::permissions(c_ / "LOCKED", fs::perms::owner_all); });
  EXPECT_EQ(disk->write_file("locked\\new.txt", "new", FileMode::binary), DosError::none);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(file_bytes(c_ / "LOCKED" / "NEW.TXT"), "new");
}

TEST_F(CriticalTest, AReadOnlyFileSystemIsWriteProtected) {
  auto host = std::make_shared<FaultyHost>();
  auto disk = make_disk(host);
  host->read_only_calls = 1;
  install_hook(*disk, {CriticalAction::retry});
  EXPECT_EQ(disk->make_directory("NEW"), DosError::none) << "the retry found it writable";
  EXPECT_EQ(calls.size(), 1u);
  // This is the second call for a list of one answer, so the hook says fail and the refusal
  // reaches the caller.
  host->read_only_calls = 1;
  EXPECT_EQ(disk->create("x.txt", FileMode::binary).error, DosError::write_protected);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(CriticalTest, AWriteProtectedDriveRefusesEveryWriteAndReadsOn) {
  put_file(c_ / "SETUP.EXE", "program");
  fs::create_directory(c_ / "SUB");
  auto disk = make_disk();
  // The host folder stays writable here, so the refusals come from the disk itself. The drive
  // letter is taken in lower case and reported in upper case.
  disk->write_protect('c');
  EXPECT_EQ(disk->write_protected(), "C");
  install_hook(*disk, {});
  EXPECT_EQ(disk->create("new.txt", FileMode::text).error, DosError::write_protected);
  // Asking for write access is enough to be refused, before a byte is written.
  EXPECT_EQ(disk->open("setup.exe", OpenMode::read_write, FileMode::binary).error,
            DosError::write_protected);
  EXPECT_EQ(disk->make_directory("NEW"), DosError::write_protected);
  EXPECT_EQ(disk->remove_directory("SUB"), DosError::write_protected);
  EXPECT_EQ(disk->remove("setup.exe"), DosError::write_protected);
  EXPECT_EQ(disk->rename("setup.exe", "x.exe"), DosError::write_protected);
  ASSERT_EQ(calls.size(), 6u);
  for (const auto& call : calls) {
    EXPECT_EQ(call.kind, CriticalError::Kind::write_protected);
    EXPECT_EQ(call.drive, 'C');
  }
  EXPECT_EQ(disk->read_file("setup.exe", FileMode::binary).value, "program");
  EXPECT_EQ(disk->change_directory("SUB"), DosError::none);
  // Looks at the host folder directly, to show that the refused calls changed nothing there.
  EXPECT_EQ(file_bytes(c_ / "SETUP.EXE"), "program");
  EXPECT_FALSE(fs::exists(c_ / "NEW.TXT"));
}

TEST_F(CriticalTest, AFailedRewriteLeavesTheOldFileWhole) {
  put_file(c_ / "tqm.dat", "old menu\r\n");
  auto host = std::make_shared<FaultyHost>();
  auto disk = make_disk(host);
  const auto h = disk->create("TQM.DAT", FileMode::text);
  ASSERT_TRUE(h);
  ASSERT_TRUE(disk->write(h.value, bytes_of("new title\n")));
  EXPECT_EQ(disk->read_file("tqm.dat", FileMode::binary).value, "old menu\r\n")
      << "the old file stands until the close";
  host->failing_writes = 1;
  EXPECT_EQ(disk->write(h.value, bytes_of("new command\n")).error, DosError::write_fault);
  // A later write that succeeds does not make up for the failed one. The text now has a gap, so
  // the close must still report write_fault and drop it rather than put it in the old file's
  // place.
  ASSERT_TRUE(disk->write(h.value, bytes_of("more\n"))) << "the device has room again";
  EXPECT_EQ(disk->close(h.value), DosError::write_fault);
  EXPECT_EQ(file_bytes(c_ / "tqm.dat"), "old menu\r\n");
  EXPECT_EQ(host_listing(c_), "tqm.dat\n") << "no temporary left behind";

  // Here every byte is written but the sync fails, and that alone must keep the new text from
  // replacing the old.
  host->fail_sync = true;
  EXPECT_EQ(disk->write_file("tqm.dat", "new", FileMode::binary), DosError::write_fault);
  EXPECT_EQ(file_bytes(c_ / "tqm.dat"), "old menu\r\n");
  host->fail_sync = false;

  // The same disk then rewrites the file normally, so the earlier failures leave nothing behind
  // that blocks it.
  EXPECT_EQ(disk->write_file("tqm.dat", "new", FileMode::binary), DosError::none);
  EXPECT_EQ(host_listing(c_), "tqm.dat\n");
  EXPECT_EQ(file_bytes(c_ / "tqm.dat"), "new");
}

// The last step of a rewrite puts the new text in the old one's place; when
// the host refuses it the close says so and the old file stands.
TEST_F(CriticalTest, AFailedLastRenameOfARewriteIsReported) {
  struct Case {
    HostError refusal;
    DosError reported;
  };
  // A full device is reported as write_fault, the same as when a write fails, and a read-only one
  // as write_protected. No hook is installed, so each error comes back without a retry.
  const Case cases[] = {
      {HostError::other, DosError::access_denied},
      {HostError::no_space, DosError::write_fault},
      {HostError::read_only, DosError::write_protected},
  };
  put_file(c_ / "tqm.dat", "old menu\r\n");
  auto host = std::make_shared<FaultyHost>();
  auto disk = make_disk(host);
  for (const auto& c : cases) {
    host->rename_error = c.refusal;
    EXPECT_EQ(disk->write_file("TQM.DAT", "new menu\n", FileMode::text), c.reported);
    EXPECT_EQ(file_bytes(c_ / "tqm.dat"), "old menu\r\n");
    EXPECT_EQ(host_listing(c_), "tqm.dat\n") << "no temporary left behind";
    // No old file stands under this name, so after the refusal the name must not exist at all. A
    // temporary left by this call would show in the next round's host_listing.
    EXPECT_EQ(disk->write_file("NEW.DAT", "new", FileMode::text), c.reported);
    EXPECT_FALSE(disk->exists("NEW.DAT"));
  }
  host->rename_error = HostError::none;
  EXPECT_EQ(disk->write_file("TQM.DAT", "new menu\n", FileMode::text), DosError::none);
  // Text mode stores the line end as two characters, so "\n" is found on the host as "\r\n".
  EXPECT_EQ(file_bytes(c_ / "tqm.dat"), "new menu\r\n");
}

TEST_F(CriticalTest, ARewriteInProgressIsNotListed) {
  put_file(c_ / "longfilename.txt", "");
  auto disk = make_disk();
  const auto h = disk->create("NEW.DAT", FileMode::binary);
  ASSERT_TRUE(h);
  // The search asks for hidden entries too, so a temporary that was merely hidden would still show
  // up here. The new name appears only after the close.
  EXPECT_EQ(search(*disk, "*.*", attr::kHidden | attr::kDirectory), "LONGFI~1.TXT 20\n");
  EXPECT_FALSE(disk->exists("NEW.DAT"));
  EXPECT_EQ(disk->close(h.value), DosError::none);
  EXPECT_TRUE(disk->exists("NEW.DAT"));
}

TEST_F(CriticalTest, ARewriteKeepsTheFilePermissionsAndLinks) {
  put_file(c_ / "RUN.BAT", "old");
  fs::permissions(c_ / "RUN.BAT", fs::perms::owner_all | fs::perms::group_read);
  put_file(temp_.path() / "elsewhere" / "menu.dat", "old");
  fs::create_symlink(temp_.path() / "elsewhere" / "menu.dat", c_ / "TQM.DAT");
  auto disk = make_disk();
  ASSERT_EQ(disk->write_file("run.bat", "new", FileMode::text), DosError::none);
  // The new text takes the old file's place by a rename, so the old permissions have to be carried
  // over to it.
  EXPECT_EQ(fs::status(c_ / "RUN.BAT").permissions(), fs::perms::owner_all | fs::perms::group_read);
  ASSERT_EQ(disk->write_file("tqm.dat", "new", FileMode::text), DosError::none);
  // The rewrite must land on the file the link points to. A rename onto the link itself would turn
  // TQM.DAT into a plain file and leave menu.dat with "old".
  EXPECT_TRUE(fs::is_symlink(c_ / "TQM.DAT"));
  EXPECT_EQ(file_bytes(temp_.path() / "elsewhere" / "menu.dat"), "new");
}

}  // namespace
}  // namespace tq::platform
