// The search path's text rules: walking up, down and to the root, the
// answer's path, and the pieces the path check looks at.
#include "browse/search_path.h"

#include <gtest/gtest.h>

namespace tq::browse {
namespace {

struct WalkCase {
  const char* from;
  const char* name;  // the entry chosen
  const char* to;
};

TEST(SearchPath, WalkingTheTree) {
  const WalkCase cases[] = {
      {"C:\\A\\B\\*.*", ".", "C:\\*.*"},
      {"D:\\DOS\\*.EXE", ".", "D:\\*.*"},
      {"C:\\A\\B\\*.*", "..", "C:\\A\\*.*"},
      {"C:\\A\\B\\C\\*.EXE", "..", "C:\\A\\B\\*.*"},
      {"C:\\A\\*.*", "..", "C:\\*.*"},  // fewer than three backslashes: the root
      {"C:\\*.*", "..", "C:\\*.*"},
      {"C:\\A\\*.*", "GAMES", "C:\\A\\GAMES\\*.*"},
      {"C:\\*.*", "DOS", "C:\\DOS\\*.*"},
      {"C:\\DOS\\*.EXE", "OLD", "C:\\DOS\\OLD\\*.*"},  // the mask goes back to *.*
  };
  for (const auto& c : cases) {
    const std::string name = c.name;
    const std::string to = name == "."    ? root_of(c.from)
                           : name == ".." ? parent_of(c.from)
                                          : into_directory(c.from, name);
    EXPECT_EQ(to, c.to) << c.from << " + " << c.name;
  }
}

TEST(SearchPath, TheAnswerIsTheDirectoryAndTheName) {
  EXPECT_EQ(result_path("C:\\DOS\\*.*", "EDIT.COM"), "C:\\DOS\\EDIT.COM");
  EXPECT_EQ(result_path("C:\\*.EXE", "GO.BAT"), "C:\\GO.BAT");
  EXPECT_EQ(result_path("C:\\A\\B\\*.*", "OLD.DIR"), "C:\\A\\B\\OLD.DIR");
}

TEST(SearchPath, ThePiecesTheCheckLooksAt) {
  struct Case {
    const char* path;
    const char* directory;
    const char* mask;
  };
  const Case cases[] = {
      {"C:\\DOS\\*.EXE", "C:\\DOS", "*.EXE"},
      {"C:\\*.*", "C:", "*.*"},
      {"C:*.*", "C:", "*.*"},  // no backslash: the first two characters
      {"*.EXE", "*.", "*.EXE"},
      {"C:\\DOS\\", "C:\\DOS", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(directory_part(c.path), c.directory) << c.path;
    EXPECT_EQ(mask_part(c.path), c.mask) << c.path;
  }
  EXPECT_EQ(without_blanks(" C:\\ DOS\\*. * "), "C:\\DOS\\*.*");
}

TEST(SearchPath, ADotAmongTheFirstNineCharactersMakesAFile) {
  EXPECT_TRUE(names_a_file("EDIT.COM"));
  EXPECT_TRUE(names_a_file("OLD.DIR"));
  EXPECT_TRUE(names_a_file("ABCDEFGH.X"));  // the dot is the ninth character
  EXPECT_FALSE(names_a_file("GAMES"));
  EXPECT_FALSE(names_a_file("ABCDEFGHI.X"));
}

}  // namespace
}  // namespace tq::browse
