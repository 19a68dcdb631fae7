// The path field's text made into a menu command.
#include "setup/typed_command.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tq::setup {
namespace {

TEST(TypedCommand, BlanksLeaveThePathOnlyAndThePathIsWhatIsTested) {
  const std::set<std::string> files{"D:\\USR\\BIN\\HTOP", "C:\\WP51\\WP.EXE", "C:\\WP51\\WP.EXE/X",
                                    "C:\\AB"};
  struct Case {
    std::string typed;
    std::string command;
    bool found;
  };
  const Case cases[] = {
      {"D:\\USR\\BIN\\HTOP -d 10", "D:\\USR\\BIN\\HTOP -d 10", true},
      // Blanks typed into the path go, the options' own stay.
      {" D:\\USR\\ BIN\\HTOP   -d  10 ", "D:\\USR\\BIN\\HTOP -d  10", true},
      {"C:\\WP51\\WP.EXE C:\\NOTES.TXT", "C:\\WP51\\WP.EXE C:\\NOTES.TXT", true},
      // DOS entries as before: the switch joined on, the run marks.
      {"C:\\WP51\\WP.EXE/X", "C:\\WP51\\WP.EXE/X", true},
      {"C:\\WP51\\WP.EXE;", "C:\\WP51\\WP.EXE;", true},
      {"C:\\WP51\\WP.EXE -x|", "C:\\WP51\\WP.EXE -x|", true},
      // The first blank behind which a file is named ends the path.
      {"C:\\A B C", "C:\\AB C", true},
      // A submenu's command, all blanks out, tests nothing.
      {" * ; ", "*;", true},
      // Refused: the text as typed, for the user to correct.
      {" D:\\USR\\BIN\\TOP -d 10 ", "D:\\USR\\BIN\\TOP -d 10", false},
      {"   ", "", false},
  };
  std::vector<std::string> tested;
  const auto exists = [&](std::string_view path) {
    tested.emplace_back(path);
    // As setup's file test: the run marks are no part of the name.
    return files.contains(std::string(path.substr(0, path.find_first_of(";|"))));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.typed + "'");
    tested.clear();
    const TypedCommand got = typed_command(c.typed, exists);
    EXPECT_EQ(got.command, c.command);
    EXPECT_EQ(got.found, c.found);
    for (const std::string& path : tested)
      EXPECT_EQ(path.find(' '), std::string::npos) << "tested with a blank: " << path;
  }
}

}  // namespace
}  // namespace tq::setup
