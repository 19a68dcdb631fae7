// The session's folder of hand-off files as a program of the session takes
// it from TQ_HANDOFF: only a folder of this user's that nobody else may
// enter is used; anything else is refused.
#include "platform/session_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/sim/sim_disk_rig.h"

namespace {

namespace fs = std::filesystem;
using tq::platform::hand_off_folder_from_environment;
using tq::platform::kHandOffVariable;

TEST(SessionFolderTest, OnlyAPrivateFolderIsTaken) {
  tq::platform::sim::TempFolder temp;
  const fs::path base(temp.path());
  const fs::path mine = base / "mine", open = base / "open", link = base / "link",
                 missing = base / "missing";
  fs::create_directory(mine);
  fs::permissions(mine, fs::perms::owner_all);
  fs::create_directory(open);
  fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory_symlink(mine, link);
  const struct {
    const char* value;  // nullptr: unset
    std::optional<std::string> taken;
  } cases[] = {
      {nullptr, std::nullopt},
      {"", std::nullopt},
      {mine.c_str(), mine.string()},
      {open.c_str(), ""},
      {link.c_str(), ""},
      {"relative", ""},
      {missing.c_str(), ""},
  };
  for (const auto& k : cases) {
    if (k.value)
      ::setenv(kHandOffVariable, k.value, 1);
    else
      ::unsetenv(kHandOffVariable);
    EXPECT_EQ(hand_off_folder_from_environment(), k.taken) << (k.value ? k.value : "(unset)");
  }
  ::unsetenv(kHandOffVariable);
}

}  // namespace
