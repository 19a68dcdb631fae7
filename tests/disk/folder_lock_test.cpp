// The lock of a folder between our processes: a second one waits until the
// first lets go, and taking it leaves nothing in the folder.
#include <sys/wait.h>
#include <unistd.h>

#include "disk_fixture.h"

namespace tq::platform {
namespace {

class FolderLockTest : public DiskTest {
 protected:
  FolderLockTest() { fs::create_directories(c_ / "MENU"); }
};

// The child, told once the parent holds the lock, takes it too and reports
// what the file MARK held then; the parent writes MARK only after a while,
// under its lock. Without the wait the child would read the folder before
// MARK is there. (The child is forked before the lock is taken: a child
// would share the parent's hold.)
TEST_F(FolderLockTest, ASecondProcessWaitsUntilTheFirstLetsGo) {
  int go[2], answer[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(answer), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(go[1]);
    close(answer[0]);
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(1);
    auto own = make_disk();
    const auto taken = own->lock_folder("C:\\MENU");
    const auto mark = own->read_file("C:\\MENU\\MARK", FileMode::binary);
    const std::string out = taken && mark ? mark.value : "none";
    const ssize_t written = write(answer[1], out.data(), out.size());
    _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
  }
  close(go[0]);
  close(answer[1]);
  auto disk = make_disk();
  const auto lock = disk->lock_folder("C:\\MENU");
  EXPECT_TRUE(lock);
  EXPECT_EQ(write(go[1], "g", 1), 1);
  close(go[1]);
  constexpr useconds_t kWhile = 100000;
  usleep(kWhile);
  EXPECT_EQ(disk->write_file("C:\\MENU\\MARK", "written under the lock", FileMode::binary),
            DosError::none);
  disk->unlock_folder(lock.value);
  std::string seen;
  char buffer[64];
  for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, n);
  close(answer[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(seen, "written under the lock");
}

TEST_F(FolderLockTest, ReadOnlyFoldersLockAndNothingIsMadeInThem) {
  auto disk = make_disk();
  fs::permissions(c_ / "MENU", fs::perms::owner_write, fs::perm_options::remove);
  ASSERT_EQ(disk->change_directory("C:\\MENU"), DosError::none);
  for (const char* path : {"C:\\MENU", ".", "C:\\"}) {
    const auto lock = disk->lock_folder(path);
    EXPECT_TRUE(lock) << path;
    disk->unlock_folder(lock.value);
  }
  EXPECT_EQ(host_listing(c_ / "MENU"), "");
  EXPECT_EQ(disk->lock_folder("C:\\NOSUCH").error, DosError::path_not_found);
  fs::permissions(c_ / "MENU", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace tq::platform
