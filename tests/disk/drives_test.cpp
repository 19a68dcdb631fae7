// Which host folders the drive letters stand for.
#include <gtest/gtest.h>

#include <string>

#include "disk_fixture.h"
#include "platform/disk/drive_setting.h"

namespace tq::platform {
namespace {

TEST(DriveMap, ParsesTheSetting) {
  struct Case {
    const char* text;
    DriveMap expected;
  };
  // Letters become upper case, and trailing slashes go unless the folder is / itself. Spaces
  // around an entry are dropped but those inside a path stay. Malformed entries are skipped
  // without spoiling their neighbours: in the third case only C: survives. When a letter comes
  // twice, the later folder wins.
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
  // Neither folder exists beforehand; the call makes the whole path down to tqmenu/C, as the next
  // check shows.
  EXPECT_EQ(default_drive_map(xdg.c_str(), home.c_str()), (DriveMap{{'C', xdg + "/tqmenu/C"}}));
  EXPECT_TRUE(fs::is_directory(xdg + "/tqmenu/C"));
  const DriveMap from_home = {{'C', home + "/.local/share/tqmenu/C"}};
  // A relative XDG path counts as unset, so the folder under the home is used. With no home either
  // there is no drive at all.
  EXPECT_EQ(default_drive_map("relative/xdg", home.c_str()), from_home);
  EXPECT_EQ(default_drive_map(nullptr, home.c_str()), from_home);
  EXPECT_TRUE(fs::is_directory(home + "/.local/share/tqmenu/C"));
  EXPECT_EQ(default_drive_map(nullptr, nullptr), DriveMap{});
}

TEST(DriveMap, TheCurrentDriveStartsAtCOrTheLowestLetter) {
  EXPECT_EQ(Disk(DriveMap{{'A', "/a"}, {'C', "/c"}}).current_drive(), 2);
  // There is no C: here, so D:, number 3, is chosen before E:, number 4. The folders need not
  // exist for this.
  EXPECT_EQ(Disk(DriveMap{{'e', "/e"}, {'D', "/d"}}).current_drive(), 3);
  // Disk tidies the map it is given, making the letter upper case and dropping the trailing slash.
  EXPECT_EQ(Disk(DriveMap{{'e', "/e/"}}).drives(), (DriveMap{{'E', "/e"}}));
}

}  // namespace
}  // namespace tq::platform

namespace tq::platform {
namespace {

// A host on which one folder refuses to be opened, as one without read
// permission does for a user who is not root.
class LockedFolderHost : public HostFs {
 public:
  std::string locked;
  // The path is compared as exact text, so `locked` must be spelled just as the caller passes it,
  // without a trailing slash. Other paths go to the real host.
  HostError open(const std::string& path, HostOpen how, int& fd) override {
    if (path == locked) return HostError::access_denied;
    return HostFs::open(path, how, fd);
  }
};

TEST(DriveSetting, EachMistakeGetsOneLineNamingTheSettingAndTheEntry) {
  TempFolder temp;
  const std::string c = (temp.path() / "c").string(), d = (temp.path() / "d").string();
  const std::string file = (temp.path() / "file").string();
  const std::string locked = (temp.path() / "locked").string();
  fs::create_directories(c);
  fs::create_directories(d);
  fs::create_directories(locked);
  put_file(file, "x");
  LockedFolderHost host;
  host.locked = locked;
  const std::string missing = (temp.path() / "missing").string();
  struct Case {
    std::string entry;
    std::string problem;  // after "TQ_DRIVES: <entry>: "; empty for none
    DriveMap drives;
  };
  // A malformed entry or one that names a file yields no drive. A missing or unreadable folder is
  // reported too but keeps its drive, since the folder may appear or become readable later.
  const Case cases[] = {
      {"C=" + c, "", {{'C', c}}},
      {"C=relative/path", "the folder must be an absolute path, starting with /", {}},
      {"C=", "no folder after the =", {}},
      {"1=/tmp", "a drive is one letter, A to Z, before the =", {}},
      {"CD=/tmp", "a drive is one letter, A to Z, before the =", {}},
      {"C/tmp", "not of the form C=/folder", {}},
      {"C=" + file, file + " is a file, not a folder; the drive is left out", {}},
      {"C=" + missing, "there is no folder " + missing + "; the drive is not ready until there is",
       {{'C', missing}}},
      {"C=" + locked, "the folder " + locked + " cannot be read (permission denied)",
       {{'C', locked}}},
  };
  for (const auto& k : cases) {
    const auto setting = read_drive_setting(k.entry, DriveSyntax::environment, "TQ_DRIVES", host);
    EXPECT_EQ(setting.drives, k.drives) << k.entry;
    if (k.problem.empty()) {
      // The streamed message is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(setting.problems.empty()) << k.entry << ": " << setting.problems.front();
    } else {
      EXPECT_EQ(setting.problems, std::vector<std::string>{"TQ_DRIVES: " + k.entry + ": " + k.problem});
    }
  }

  // The complaint quotes the second entry as written, with its lower-case letter, but names the
  // drive in upper case.
  const auto twice =
      read_drive_setting("C=" + c + ";c=" + d, DriveSyntax::environment, "TQ_DRIVES", host);
  EXPECT_EQ(twice.drives, (DriveMap{{'C', d}}));
  EXPECT_EQ(twice.problems, std::vector<std::string>{"TQ_DRIVES: c=" + d +
                                                     ": drive C: is given twice; this later "
                                                     "folder is used"});
}

TEST(DriveSetting, TheFileHasOneDriveALineWithCommentsAndNamesItsLines) {
  TempFolder temp;
  const std::string c = (temp.path() / "c").string();
  fs::create_directories(c);
  HostFs host;
  const auto setting = read_drive_setting("# my drives\n\n  C=" + c + "/  # the work\r\nD=rel\nE=/a;b\n",
                                          DriveSyntax::file, "/home/me/drives", host);
  EXPECT_EQ(setting.drives, (DriveMap{{'C', c}}));
  EXPECT_EQ(setting.problems,
            (std::vector<std::string>{
                "/home/me/drives:4: D=rel: the folder must be an absolute path, starting with /",
                "/home/me/drives:5: E=/a;b: a folder with ; in its name cannot be handed to the "
                "programs"}));
}

TEST(DriveSetting, TqDrivesComesBeforeTheFileAndTheFileBeforeTheDefault) {
  TempFolder temp;
  const std::string home = (temp.path() / "home").string();
  const std::string c = (temp.path() / "c").string(), d = (temp.path() / "d").string();
  fs::create_directories(c);
  fs::create_directories(d);
  const std::string tq = "C=" + c;
  // The structure holds bare pointers, so the strings behind them must outlive it and must not be
  // changed while it is in use.
  DriveEnvironment env{tq.c_str(), nullptr, nullptr, home.c_str()};

  // No file yet: TQ_DRIVES, then the default folder.
  EXPECT_EQ(find_drive_setting(env).drives, (DriveMap{{'C', c}}));
  // An empty TQ_DRIVES counts as unset. A missing drives file is no mistake either, so no problem
  // is reported.
  env.tq_drives = "";
  auto setting = find_drive_setting(env);
  EXPECT_TRUE(setting.from_default);
  EXPECT_EQ(setting.drives, (DriveMap{{'C', home + "/.local/share/tqmenu/C"}}));
  EXPECT_TRUE(setting.problems.empty());

  // The file under ~/.config, or under XDG_CONFIG_HOME when that is set.
  put_file(home + "/.config/tqmenu/drives", "D=" + d + "\n");
  setting = find_drive_setting(env);
  // The file replaces the default instead of adding to it: there is no C: here.
  EXPECT_EQ(setting.drives, (DriveMap{{'D', d}}));
  EXPECT_EQ(setting.source, home + "/.config/tqmenu/drives");
  env.tq_drives = tq.c_str();
  EXPECT_EQ(find_drive_setting(env).drives, (DriveMap{{'C', c}})) << "TQ_DRIVES wins";
  env.tq_drives = nullptr;
  const std::string config = (temp.path() / "config").string();
  put_file(config + "/tqmenu/drives", "C=" + c + "\n");
  // Both drives files exist now, so this shows that the one under XDG_CONFIG_HOME is preferred.
  env.xdg_config_home = config.c_str();
  EXPECT_EQ(find_drive_setting(env).source, config + "/tqmenu/drives");

  // A drive map file that is a folder cannot be read: said, and the default.
  fs::remove(config + "/tqmenu/drives");
  fs::create_directories(config + "/tqmenu/drives");
  // The readable file under ~/.config is still there but is not tried: once XDG_CONFIG_HOME has
  // chosen the place, a failure there leads straight to the default folder.
  setting = find_drive_setting(env);
  EXPECT_TRUE(setting.from_default);
  EXPECT_EQ(setting.problems, std::vector<std::string>{config +
                                                       "/tqmenu/drives: cannot be read; drive C: "
                                                       "is the default folder"});
}

}  // namespace
}  // namespace tq::platform
