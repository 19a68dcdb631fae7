// The main of every gtest program: each test case gets a state folder of
// its own ($XDG_STATE_HOME, where the disks keep their alias tables), made
// before the case starts and removed after it, so that no case sees the
// tables of another and nothing piles up between runs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class OwnStateFolder : public testing::EmptyTestEventListener {
 public:
  // The folders go under the one the run names (the build's, as ctest
  // sets it), else under the system's temporary folder.
  OwnStateFolder() {
    const char* base = std::getenv("XDG_STATE_HOME");
    base_ = base && base[0] == '/' ? fs::path(base) : fs::temp_directory_path();
  }

  void OnTestStart(const testing::TestInfo&) override {
    std::error_code ignored;
    fs::create_directories(base_, ignored);
    std::string pattern = (base_ / "case-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      ADD_FAILURE() << "no state folder under " << base_;
      return;
    }
    folder_ = pattern;
    setenv("XDG_STATE_HOME", folder_.c_str(), 1);
  }

  void OnTestEnd(const testing::TestInfo&) override {
    if (folder_.empty()) return;
    std::error_code ignored;
    // A case may have left a folder it cannot enter any more.
    for (auto it = fs::recursive_directory_iterator(folder_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
    folder_.clear();
    setenv("XDG_STATE_HOME", base_.c_str(), 1);
  }

 private:
  fs::path base_;
  std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new OwnStateFolder);
  return RUN_ALL_TESTS();
}
