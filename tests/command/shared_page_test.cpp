// The shared page: one file, mapped by the parent and its children.
#include "platform/shared_page.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tq::platform {
namespace {

namespace fs = std::filesystem;

TEST(SharedPageTest, AFreshPageIsAPrivateFileHoldingABlankScreen) {
  std::string name;
  {
    // The inner block ends the page's life before the last check, which needs the name but no
    // living page.
    auto page = SharedPage::create();
    ASSERT_TRUE(page.is_shared());
    name = page.name();
    struct stat st {};
    // The name is a symbolic link: stat follows it to the file itself, while read_symlink below
    // reads the link's text, where Linux marks a file that has no directory entry left.
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const auto& v = page.state().video;
    EXPECT_EQ(v.cells[0], ' ');
    EXPECT_EQ(v.cells[1], 0x07);
    EXPECT_EQ(page.state().magic, SharedState::kMagic);
    const auto file = fs::read_symlink(name).string();
    EXPECT_TRUE(file.ends_with(" (deleted)")) << file << ": nothing to leave behind";
    SharedPage moved = std::move(page);
    EXPECT_EQ(moved.name(), name);
  }
  EXPECT_FALSE(fs::exists(name)) << "the creator removes the file";
}

// Under a file size limit the page cannot grow: the process falls back to a
// private page, or dies of SIGXFSZ when it does not ignore it; either way
// no file is left in the folder.
TEST(SharedPageTest, ASizeLimitLeavesNoFileBehind) {
  // The process id keeps test programs running at the same time out of each other's folder, which
  // must be empty for the checks.
  const fs::path folder = fs::temp_directory_path() / ("tqpage-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const bool ignore_size_signal : {false, true}) {
    // The limit and the signal setting are applied in a forked child, since they would otherwise
    // hold for the remaining tests too.
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
      if (ignore_size_signal) ::signal(SIGXFSZ, SIG_IGN);
      const rlimit none{0, 0};
      ::setrlimit(RLIMIT_FSIZE, &none);
      // The child leaves through _exit, which runs no destructors, so the page cannot tidy up at
      // the end: its file must already be gone when create returns.
      const auto page = SharedPage::create();
      ::_exit(page.is_shared() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Without the ignored signal the child may die of it, so its status is not judged; only the
    // empty folder counts.
    if (ignore_size_signal) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a private page";
    }
    EXPECT_TRUE(fs::is_empty(folder)) << "ignoring SIGXFSZ: " << ignore_size_signal;
  }
  fs::remove_all(folder);
}

TEST(SharedPageTest, AChildOpensTheSameMemoryAndLeavesItsViewThere) {
  auto parent = SharedPage::create();
  ::setenv(kSharedPageVariable, parent.name().c_str(), 1);
  auto child = SharedPage::from_environment();
  ::unsetenv(kSharedPageVariable);
  // A failed open would give a fresh page instead of an error, so equal names are what show that
  // the parent's page was opened.
  ASSERT_EQ(child.name(), parent.name());

  child.state().video.cells[2] = 'X';
  child.state().clock_offset_ms = 90'000;
  EXPECT_EQ(parent.state().video.cells[2], 'X');
  EXPECT_EQ(parent.state().clock_offset_ms, 90'000);

  EXPECT_FALSE(parent.left_view());
  child.leave_view({'D', "C:\\TQMENU;D:\\UTIL"});
  EXPECT_EQ(parent.left_view(), (DosView{'D', "C:\\TQMENU;D:\\UTIL"}));
  parent.clear_left_view();
  EXPECT_FALSE(child.left_view());
  // The earlier view was cleared first, so an empty result here means that nothing of the 5000
  // characters was stored.
  child.leave_view({'C', std::string(5000, 'x')});
  EXPECT_FALSE(parent.left_view()) << "a view too long for the page is not left cut";
}

TEST(SharedPageTest, WhatIsNoPageIsNotOpened) {
  const auto dir = fs::temp_directory_path();
  const auto wrong_size = (dir / "tq-page-test-size").string();
  const auto wrong_magic = (dir / "tq-page-test-magic").string();
  std::ofstream(wrong_size) << "short";
  {
    // The copy has the size of a real page and differs only in its first four bytes, so it tests
    // the magic and not the size. The real page must live until the copy is made.
    auto real = SharedPage::create();
    fs::copy_file(real.name(), wrong_magic, fs::copy_options::overwrite_existing);
    // Opening for both reading and writing keeps the contents; a plain output stream would cut the
    // file to four bytes.
    std::fstream f(wrong_magic, std::ios::in | std::ios::out | std::ios::binary);
    f.write("JUNK", 4);
  }
  for (const auto& path : {wrong_size, wrong_magic, std::string("relative/page"),
                           std::string("/nonexistent/page"), std::string()})
    EXPECT_FALSE(SharedPage::open(path)) << path;
  ::setenv(kSharedPageVariable, wrong_magic.c_str(), 1);
  auto fallback = SharedPage::from_environment();
  ::unsetenv(kSharedPageVariable);
  EXPECT_NE(fallback.name(), wrong_magic) << "a bad name gives a fresh page";
  fs::remove(wrong_size);
  fs::remove(wrong_magic);
}

}  // namespace
}  // namespace tq::platform
