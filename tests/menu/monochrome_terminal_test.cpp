// The menu in a real terminal without colours (a pseudo-terminal read back
// through libvterm): a highlight that differs from the titles in colour
// alone still stands apart from them, while a terminal with colours shows
// it in the colour chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sim/sim_disk_rig.h"
#include "pty_terminal.h"

namespace {

using tq::testing::PtyTerminal;
using tq::testing::VtCell;

// The menu's installation on C: with two entries and the built-in colours
// but for the main highlight, 1Eh: yellow on the menu's blue, as bright as
// its white titles.
struct Installation {
  Installation() {
    namespace fs = std::filesystem;
    const fs::path c = fs::path(folder.path()) / "C";
    fs::create_directories(c / "TQMENU");
    for (const char* name : {"TQMENU.EXE", "TQM.CFG", "TQPASS.DAT"})
      fs::copy_file(fs::path(TQ_DIST) / name, c / "TQMENU" / name);
    const auto put = [&](const fs::path& relative, const std::string& text) {
      std::ofstream(c / relative, std::ios::binary) << text;
    };
    put("TQM.BAT", "ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n");
    put("TQMENU/TQM.DAT", "Word\r\nC:\\WP.EXE\r\nTools\r\nC:\\T.EXE\r\n");
    put("TQMENU/COLORS.INF",
        "\x1E\x04\x07\x1F\x50\x1E\x01\x00\x1F\xDB\xDB"
        "\x04\x0C\x1F\x50\x4F\x02\x00\x1F\xB1\xB1");
    drives = "C=" + c.string();
  }
  tq::platform::sim::TempFolder folder;
  std::string drives;
};

struct Look {
  bool reverse, bold, underline;
  int fg, bg;
  friend bool operator==(const Look&, const Look&) = default;
};
Look look(const VtCell& c) {
  return {c.reverse, c.bold, c.underline, c.fg, c.bg};
}

TEST(MenuInATerminal, TheHighlightStandsApartWithoutColoursAndKeepsItsColourWithThem) {
  struct Case {
    const char* term;
    Look highlight, title;
  };
  for (const Case& c : {
           // Reverse video turns over; the titles stay bold.
           Case{"xterm-mono", {true, true, false, -1, -1}, {false, true, false, -1, -1}},
           // Bright yellow and bright white on blue.
           Case{"xterm-256color", {false, false, false, 11, 4}, {false, false, false, 15, 4}},
       }) {
    SCOPED_TRACE(c.term);
    Installation rig;
    PtyTerminal::Options options;
    options.term = c.term;
    options.env = {{"TQ_DRIVES", rig.drives}, {"TQ_SOUND", "off"}};
    PtyTerminal t(TQM_BINARY, {}, options);
    ASSERT_TRUE(t.wait_for([&] {
      return t.screen().row_text(20).find("F10=Exit to DOS") != std::string::npos &&
             look(t.screen().cell(6, 5)) == c.highlight;
    })) << t.dump();
    EXPECT_EQ(t.screen().cell(6, 5).ch, U'W');
    EXPECT_EQ(look(t.screen().cell(9, 5)), c.highlight) << "Word";
    EXPECT_EQ(look(t.screen().cell(6, 7)), c.title) << "Tools";
    t.send("\x1b[B");
    ASSERT_TRUE(t.wait_for([&] { return look(t.screen().cell(6, 7)) == c.highlight; })) << t.dump();
    EXPECT_EQ(look(t.screen().cell(6, 5)), c.title) << "Word, the bar gone";
  }
}

}  // namespace
