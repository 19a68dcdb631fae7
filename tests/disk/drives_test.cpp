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
  const Case cases[] = {
      {"C=/home/me/dos/c;D=/", {{'C', "/home/me/dos/c"}, {'D', "/"}}},
      {"c=/a/;d=/b//", {{'C', "/a"}, {'D', "/b"}}},
      {" C=/with space ; ;E=relative;1=/x;CC=/y;F/z;G=", {{'C', "/with space"}}},
      {"C=/first;c=/second", {{'C', "/second"}}},
      {"C=/x/C /;D=/y / /", {{'C', "/x/C"}, {'D', "/y"}}},
      {"C!=/x;d!=/y/;E!!=/z;!=/w", {{'C', "/x"}, {'D', "/y"}}},
      {"C=/a#b;D=/c\x1b[2J;E=/ok", {{'E', "/ok"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_drive_map(c.text), c.expected) << c.text;
  EXPECT_EQ(parse_confined_drives("D!=/y;C!=/x;E=/z;F!=/f;f=/f"), "CD");
}

// What is shown of a setting is what is used: the map in the drive map
// file's form reads back as the same map, confined drives and all, and so
// does the TQ_DRIVES text handed to the programs.
TEST(DriveMap, TheShownFormReadsBackAsTheMapInUse) {
  TempFolder temp;
  const std::string c = (temp.path() / "c").string(), d = (temp.path() / "d d").string();
  fs::create_directories(c);
  fs::create_directories(d);
  HostFs host;
  const auto setting = read_drive_setting(" c!= " + c + " / \t;D=" + d + "//",
                                          DriveSyntax::environment, "TQ_DRIVES", host);
  EXPECT_TRUE(setting.problems.empty());
  EXPECT_EQ(setting.drives, (DriveMap{{'C', c}, {'D', d}}));
  EXPECT_EQ(setting.confined, "C");
  const std::string shown = drive_file_text(setting.drives, setting.confined);
  EXPECT_EQ(shown, "C!=" + c + "\nD=" + d + "\n");
  const auto again = read_drive_setting(shown, DriveSyntax::file, "drives", host);
  EXPECT_EQ(again.drives, setting.drives);
  EXPECT_EQ(again.confined, setting.confined);
  EXPECT_TRUE(again.problems.empty());
}

TEST(DriveMap, ShownTextKeepsTheTerminalFromTheUsersBytes) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"/home/me/dos", "/home/me/dos"},
      {"/a\x1b[2Jb", "/a\\x1b[2Jb"},
      {"two\nlines\r\t", "two\\x0alines\\x0d\\x09"},
      {"back\\slash", "back\\\\slash"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},
      {"bad \xff \xc3 \x80 \xe2\x82", "bad \\xff \\xc3 \\x80 \\xe2\\x82"},
      {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
      {"del \x7f", "del \\x7f"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown_text(c.text), c.shown) << c.text;
}

TEST(DriveMap, DefaultsToAFolderUnderTheDataHome) {
  TempFolder temp;
  const std::string xdg = (temp.path() / "xdg").string();
  const std::string home = (temp.path() / "home").string();
  // D: is the host's root, where its own programs are.
  EXPECT_EQ(default_drive_map(xdg.c_str(), home.c_str()),
            (DriveMap{{'C', xdg + "/tqmenu/C"}, {'D', "/"}}));
  EXPECT_TRUE(fs::is_directory(xdg + "/tqmenu/C"));
  const DriveMap from_home = {{'C', home + "/.local/share/tqmenu/C"}, {'D', "/"}};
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

namespace tq::platform {
namespace {

// A host on which one folder refuses to be opened, as one without read
// permission does for a user who is not root.
class LockedFolderHost : public HostFs {
 public:
  std::string locked;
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
  const Case cases[] = {
      {"C=" + c, "", {{'C', c}}},
      {"C=relative/path", "the folder must be an absolute path, starting with /", {}},
      {"C=", "no folder after the =", {}},
      {"1=/tmp", "a drive is one letter, A to Z, before the = (or before !=)", {}},
      {"CD=/tmp", "a drive is one letter, A to Z, before the = (or before !=)", {}},
      {"C=/a#b", "a folder with # in its name cannot be kept in the drive map file", {}},
      {"C/tmp", "not of the form C=/folder", {}},
      {"C=" + file, file + " is a file, not a folder; the drive is left out", {}},
      {"C=" + missing,
       "there is no folder " + missing + "; the drive is not ready until there is",
       {{'C', missing}}},
      {"C=" + locked,
       "the folder " + locked + " cannot be read (permission denied)",
       {{'C', locked}}},
  };
  for (const auto& k : cases) {
    const auto setting = read_drive_setting(k.entry, DriveSyntax::environment, "TQ_DRIVES", host);
    EXPECT_EQ(setting.confined, "");
    EXPECT_EQ(setting.drives, k.drives) << k.entry;
    if (k.problem.empty()) {
      EXPECT_TRUE(setting.problems.empty()) << k.entry << ": " << setting.problems.front();
    } else {
      EXPECT_EQ(setting.problems, std::vector<std::string>{"TQ_DRIVES: " + k.entry + ": " + k.problem});
    }
  }

  // The user's bytes in a line are shown, never sent to the terminal as they are.
  const auto escape =
      read_drive_setting("C=/a\x1b]0;owned\x07", DriveSyntax::environment, "TQ_DRIVES", host);
  EXPECT_EQ(escape.problems,
            (std::vector<std::string>{"TQ_DRIVES: C=/a\\x1b]0: a folder with a control character "
                                      "in its name cannot be shown or kept",
                                      "TQ_DRIVES: owned\\x07: not of the form C=/folder"}));

  // tqm --drives shows a kept folder as it is, so none holds what a
  // terminal takes as a command: a C1 control in UTF-8 or as a byte of its
  // own; a name in Latin-1 or with a UTF-8 character whose bytes include
  // 80h to 9Fh is no command.
  struct Shown {
    std::string folder;
    bool kept;
  };
  const Shown shown[] = {
      {"/a\xc2\x9b"
       "31m",
       false},
      {"/a\x9b"
       "31m",
       false},
      {"/a\xe2\x9b"
       "31m",
       false},
      {"/caf\xe9", true},
      {"/\xe2\x82\xac \xc3\xa9", true},
  };
  for (const Shown& k : shown) {
    const auto setting =
        read_drive_setting("C=" + k.folder, DriveSyntax::environment, "TQ_DRIVES", host);
    EXPECT_EQ(setting.drives.contains('C'), k.kept) << shown_text(k.folder);
    if (!k.kept) {
      EXPECT_EQ(setting.problems,
                std::vector<std::string>{"TQ_DRIVES: C=" + shown_text(k.folder) +
                                         ": a folder with a control character in its name "
                                         "cannot be shown or kept"});
    }
  }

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
  DriveEnvironment env{tq.c_str(), nullptr, nullptr, home.c_str()};

  // No file yet: TQ_DRIVES, then the default folder.
  EXPECT_EQ(find_drive_setting(env).drives, (DriveMap{{'C', c}}));
  env.tq_drives = "";
  auto setting = find_drive_setting(env);
  EXPECT_TRUE(setting.from_default);
  EXPECT_EQ(setting.drives, (DriveMap{{'C', home + "/.local/share/tqmenu/C"}, {'D', "/"}}));
  EXPECT_TRUE(setting.problems.empty());

  // The file under ~/.config, or under XDG_CONFIG_HOME when that is set.
  put_file(home + "/.config/tqmenu/drives", "D=" + d + "\n");
  setting = find_drive_setting(env);
  EXPECT_EQ(setting.drives, (DriveMap{{'D', d}}));
  EXPECT_EQ(setting.source, home + "/.config/tqmenu/drives");
  env.tq_drives = tq.c_str();
  EXPECT_EQ(find_drive_setting(env).drives, (DriveMap{{'C', c}})) << "TQ_DRIVES wins";
  env.tq_drives = nullptr;
  const std::string config = (temp.path() / "config").string();
  put_file(config + "/tqmenu/drives", "C=" + c + "\n");
  env.xdg_config_home = config.c_str();
  EXPECT_EQ(find_drive_setting(env).source, config + "/tqmenu/drives");

  // A drive map file that is a folder cannot be read: said, and the default.
  fs::remove(config + "/tqmenu/drives");
  fs::create_directories(config + "/tqmenu/drives");
  setting = find_drive_setting(env);
  EXPECT_TRUE(setting.from_default);
  EXPECT_EQ(setting.problems,
            std::vector<std::string>{config + "/tqmenu/drives: cannot be read (it is a "
                                              "folder); drive C: is the default folder"});

  // Nor can a link that leads round in a circle, or a file larger than any
  // drive map; a link to nowhere is as no file.
  fs::remove(config + "/tqmenu/drives");
  fs::create_symlink("drives", config + "/tqmenu/drives");
  EXPECT_EQ(find_drive_setting(env).problems,
            std::vector<std::string>{config +
                                     "/tqmenu/drives: cannot be read (too many levels of symbolic "
                                     "links); drive C: is the default folder"});
  fs::remove(config + "/tqmenu/drives");
  put_file(config + "/tqmenu/drives", "C=" + c + "\n" + std::string(70000, '#') + "\n");
  EXPECT_EQ(
      find_drive_setting(env).problems,
      std::vector<std::string>{config + "/tqmenu/drives: cannot be read (the file is too large); "
                                        "drive C: is the default folder"});
  fs::remove(config + "/tqmenu/drives");
  fs::create_symlink("nowhere", config + "/tqmenu/drives");
  EXPECT_TRUE(find_drive_setting(env).problems.empty());
}

// The default folder is handed to the programs in TQ_DRIVES and shown by
// tqm --drives as a setting's is: a home whose name no setting can carry
// gives no drive C:, and says so, rather than one the programs would read
// as another folder.
TEST(DriveSetting, ADefaultFolderNoSettingCanCarryIsToldAndLeftOut) {
  TempFolder temp;
  struct Case {
    std::string home;
    std::string what;
  };
  const Case cases[] = {
      {(temp.path() / "a;b").string(),
       "a folder with ; in its name cannot be handed to the programs"},
      {(temp.path() / "a[2J").string(),
       "a folder with a control character in its name cannot be shown or kept"},
  };
  for (const Case& c : cases) {
    const DriveEnvironment env{nullptr, nullptr, nullptr, c.home.c_str()};
    const auto setting = find_drive_setting(env);
    EXPECT_TRUE(setting.from_default);
    EXPECT_EQ(setting.drives, DriveMap{}) << c.home;
    EXPECT_EQ(setting.problems,
              std::vector<std::string>{"the default folder of drive C:, " +
                                       shown_text(c.home + "/.local/share/tqmenu/C") + ": " +
                                       c.what + "; set TQ_DRIVES"});
    EXPECT_FALSE(fs::exists(c.home)) << "no folder is made for it";
  }
}

}  // namespace
}  // namespace tq::platform
