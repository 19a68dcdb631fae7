// Which host folders the drive letters stand for.
#include <gtest/gtest.h>

#include <string>

#include "disk_fixture.h"

namespace tq::platform {
namespace {

TEST(DriveMap, ParsesTheSetting) {
  struct Case {
    const char* text;
    DriveMap expected;
  };
  const Case cases[] = {
      {"C=/home/me/dos/c;D=/", {{'C', "/home/me/dos/c"}, {'D', "/"}}},
      {"c=/a/;d=/b//", {{'C', "/a"}, {'D', "/b"}}},
      {" C=/with space ; ;E=relative;1=/x;CC=/y;F/z;G=", {{'C', "/with space"}}},
      {"C=/first;c=/second", {{'C', "/second"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_drive_map(c.text), c.expected) << c.text;
}

TEST(DriveMap, DefaultsToAFolderUnderTheDataHome) {
  TempFolder temp;
  const std::string xdg = (temp.path() / "xdg").string();
  const std::string home = (temp.path() / "home").string();
  EXPECT_EQ(default_drive_map(xdg.c_str(), home.c_str()), (DriveMap{{'C', xdg + "/tqmenu/C"}}));
  EXPECT_TRUE(fs::is_directory(xdg + "/tqmenu/C"));
  const DriveMap from_home = {{'C', home + "/.local/share/tqmenu/C"}};
  EXPECT_EQ(default_drive_map("relative/xdg", home.c_str()), from_home);
  EXPECT_EQ(default_drive_map(nullptr, home.c_str()), from_home);
  EXPECT_TRUE(fs::is_directory(home + "/.local/share/tqmenu/C"));
  EXPECT_EQ(default_drive_map(nullptr, nullptr), DriveMap{});
}

TEST(DriveMap, TheCurrentDriveStartsAtCOrTheLowestLetter) {
  EXPECT_EQ(Disk(DriveMap{{'A', "/a"}, {'C', "/c"}}).current_drive(), 2);
  EXPECT_EQ(Disk(DriveMap{{'e', "/e"}, {'D', "/d"}}).current_drive(), 3);
  EXPECT_EQ(Disk(DriveMap{{'e', "/e/"}}).drives(), (DriveMap{{'E', "/e"}}));
}

}  // namespace
}  // namespace tq::platform
