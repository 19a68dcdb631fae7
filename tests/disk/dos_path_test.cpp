/*
 * Checks how a DOS path becomes a drive and a list of directory parts, and how those parts become
 * text again. A table runs resolve_dos_path against one fixed set of current directories, and
 * full_path_text turns each accepted result into the string that is compared. The cases after the
 * table cover an embedded NUL and the length limit. The current directories are plain data passed
 * in, so no host folder is touched.
 */
#include "platform/disk/dos_path.h"

#include <gtest/gtest.h>

#include <string>

namespace tq::platform {
namespace {

// Counts from 0 for A:, so index 3 in the directories below is D:.
constexpr int kC = 2;

// The target decides what the last part may be: a file needs a name, a directory may end at a bare
// drive or the root, and a search may hold wildcards, though only in its last part.
struct PathCase {
  const char* text;
  PathTarget target;
  const char* expected;  // full path, or "" when refused
  DosError error = DosError::none;
};

// The current drive is C: in C:\TQMENU\SUB; D:'s current directory is D:\GAMES.
TEST(DosPath, ResolvesAgainstTheCurrentDriveAndDirectories) {
  CurrentDirectories current;
  current[kC] = {"TQMENU", "SUB"};
  current[3] = {"GAMES"};
  const std::string long_dir = "\\" + std::string(8, 'A') + "\\" + std::string(8, 'B') + "\\" +
                               std::string(8, 'C') + "\\" + std::string(8, 'D') + "\\" +
                               std::string(8, 'E') + "\\" + std::string(8, 'F') + "\\" +
                               std::string(8, 'G');  // 63 characters
  const std::string too_long = long_dir + "\\H";     // 65
  // Steps above the root stay at the root: three from \TQMENU\SUB still give C:\X. "C:\DOS\.." is
  // refused as a file because it ends on a directory.
  const PathCase cases[] = {
      {"tqm.dat", PathTarget::file, "C:\\TQMENU\\SUB\\TQM.DAT"},
      {"C:\\WP51\\WP.EXE", PathTarget::file, "C:\\WP51\\WP.EXE"},
      {"c:/wp51/wp.exe", PathTarget::file, "C:\\WP51\\WP.EXE"},
      {"\\tqsys.bat", PathTarget::file, "C:\\TQSYS.BAT"},
      {"..\\X", PathTarget::file, "C:\\TQMENU\\X"},
      {"..\\..\\..\\X", PathTarget::file, "C:\\X"},
      {".\\X.", PathTarget::file, "C:\\TQMENU\\SUB\\X"},
      {"d:save.dat", PathTarget::file, "D:\\GAMES\\SAVE.DAT"},
      {"D:", PathTarget::directory, "D:\\GAMES"},
      {"D:\\", PathTarget::directory, "D:\\"},
      {"\\DOS\\", PathTarget::directory, "C:\\DOS"},
      {"..", PathTarget::directory, "C:\\TQMENU"},
      {"C:\\DOS\\*.*", PathTarget::search, "C:\\DOS\\*.*"},
      {"*.exe", PathTarget::search, "C:\\TQMENU\\SUB\\*.EXE"},
      {"", PathTarget::file, "", DosError::path_not_found},
      {"", PathTarget::directory, "", DosError::path_not_found},
      {"C:", PathTarget::file, "", DosError::path_not_found},
      {"C:\\", PathTarget::file, "", DosError::path_not_found},
      {"C:\\DOS\\", PathTarget::file, "", DosError::path_not_found},
      {"C:\\DOS\\..", PathTarget::file, "", DosError::path_not_found},
      {"C:\\A\\\\B", PathTarget::file, "", DosError::path_not_found},
      {"LONGFILENAME.TXT", PathTarget::file, "", DosError::path_not_found},
      {"A.TEXT", PathTarget::file, "", DosError::path_not_found},
      {"A B.TXT", PathTarget::file, "", DosError::path_not_found},
      {"*.EXE", PathTarget::file, "", DosError::path_not_found},
      {"C:\\*\\X", PathTarget::search, "", DosError::path_not_found},
      {"1:\\X", PathTarget::file, "", DosError::invalid_drive},
      {"::X", PathTarget::file, "", DosError::invalid_drive},
  };
  for (const auto& c : cases) {
    const auto got = resolve_dos_path(c.text, c.target, kC, current);
    EXPECT_EQ(got.error, c.error) << c.text;
    // A refused case is judged by its error alone; its expected text is not looked at.
    if (got) {
      EXPECT_EQ(full_path_text(got.value.drive, got.value.parts), c.expected) << c.text;
    }
  }
  // DOS reads a path up to its NUL.
  const std::string with_nul("TQM.DAT\0garbage", 15);
  // The explicit length of 15 keeps the NUL and the seven characters after it in the string, so
  // the resolver itself has to stop there.
  EXPECT_EQ(
      full_path_text(kC, resolve_dos_path(with_nul, PathTarget::file, kC, current).value.parts),
      "C:\\TQMENU\\SUB\\TQM.DAT");

  // The limit applies to the directory part: 63 characters pass, and so does the same directory
  // with \NAME.TXT added, 72 in all. At 65 the directory is refused with or without a file name.
  EXPECT_TRUE(resolve_dos_path(long_dir, PathTarget::directory, kC, current));
  EXPECT_TRUE(resolve_dos_path(long_dir + "\\NAME.TXT", PathTarget::file, kC, current));
  EXPECT_EQ(resolve_dos_path(too_long, PathTarget::directory, kC, current).error,
            DosError::path_not_found);
  EXPECT_EQ(resolve_dos_path(too_long + "\\X", PathTarget::file, kC, current).error,
            DosError::path_not_found);
  EXPECT_EQ(resolve_dos_path(std::string(100000, '\\'), PathTarget::file, kC, current).error,
            DosError::path_not_found);
}

TEST(DosPath, DirectoryTexts) {
  const DirectoryParts parts = {"WP51", "MACROS"};
  EXPECT_EQ(directory_text(parts), "WP51\\MACROS");
  EXPECT_EQ(full_path_text(0, parts), "A:\\WP51\\MACROS");
  // With no parts the backslash after the drive remains, since "C:" alone would mean the current
  // directory.
  EXPECT_EQ(full_path_text(kC, {}), "C:\\");
}

}  // namespace
}  // namespace tq::platform
