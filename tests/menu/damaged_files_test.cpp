// Damaged or odd files never stop the menu: it draws, moves and starts or
// refuses as the bytes say.
#include <gtest/gtest.h>

#include "menu_rig.h"

namespace tq::menu::tests {
namespace {

// Three rounds give 768 bytes, so the zero byte, both line-end bytes and Ctrl-Z turn up in the
// middle of other data and again later. Building a std::string by appending keeps the zero bytes,
// which a C string would stop at.
std::string all_bytes() {
  std::string bytes;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Entries take two CRLF lines, the title and then the command. The caller may pass more than the
// grid's 24 slots, as the case with thirty does.
std::string many_entries(int n) {
  std::string bytes;
  for (int i = 0; i < n; ++i)
    bytes += "Entry " + std::to_string(i) + "\r\nC:\\E\\E" + std::to_string(i) + ".EXE\r\n";
  return bytes;
}

const std::vector<std::string> kWalk{"Down", "Right", "Down", "Left", "Up", "Up", "Right"};

TEST(DamagedFiles, MenuFilesOfAnyShape) {
  const std::pair<std::string, std::string> cases[] = {
      {"binary bytes", all_bytes()},
      {"overlong lines",
       std::string(300, 'T') + "\r\nC:\\" + std::string(300, 'C') + "\r\nShort\r\nC:\\S.EXE\r\n"},
      {"thirty entries", many_entries(30)},
      {"empty file", ""},
      {"only line ends", std::string(100, '\n')},
      {"Ctrl-Z first",
       "\x1A"
       "Hidden\r\nC:\\H.EXE\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    MenuRig r;
    r.put("TQM.DAT", bytes);
    // The main menu and the first entry's submenu get the same bytes.
    r.put("MENU0.DAT", bytes);
    for (const auto& k : kWalk) r.host.press(k);
    r.host.press("Escape");
    r.run();
    EXPECT_EQ(r.ch(5, 16), 0xC4) << r.dump();
    EXPECT_EQ(r.text(26, 17, 24), "   TQ MENU Version 2.50 ");
  }
}

TEST(DamagedFiles, ShortSettingsFilesReadFFhForTheMissingBytes) {
  struct Case {
    std::string name;
    // How many leading bytes of the encoded file are kept: 49 is a whole TQM.CFG, whose last byte
    // is the direction, and 21 a whole COLORS.INF. A count beyond the encoded length would read
    // past its end.
    size_t config_bytes;
    size_t colors_bytes;
  };
  const Case cases[] = {
      {"empty tqm.cfg", 0, 21},
      {"tqm.cfg without its direction", 48, 21},
      {"empty colors.inf", 49, 0},
      {"colors.inf of 5 bytes", 49, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig r;
    // Keeps the rig from writing its own full settings files in place of the shortened ones put
    // below.
    r.write_config = r.write_colors = false;
    const auto config = formats::encode_config(r.config);
    const auto colors = formats::encode_colors(r.colors);
    r.put("TQM.CFG", std::string(config.begin(), config.begin() + c.config_bytes));
    r.put("COLORS.INF", std::string(colors.begin(), colors.begin() + c.colors_bytes));
    r.main_menu({{"Word", "C:\\WP.EXE"}, {"Games", "*"}});
    for (const auto& k : kWalk) r.host.press(k);
    r.host.press("F3");
    // Pressed only when no entry is shown. With a whole TQM.CFG, Enter would act on the
    // highlighted entry and leave the screen that the checks below read.
    if (c.config_bytes < 49) r.host.press("Enter");
    r.run();
    if (c.config_bytes < 49) {
      // Direction FFh shows no entries, and nothing starts.
      EXPECT_EQ(r.ch(6, 5), 0) << r.dump();
      EXPECT_FALSE(r.tqsys());
    } else {
      EXPECT_EQ(r.text(6, 5, 4), "Word") << r.dump();
      // Border type FFh: no frame; the separator as without one.
      if (c.colors_bytes <= 7) {
        EXPECT_EQ(r.ch(5, 16), 0xC4);
      }
    }
  }
}

}  // namespace
}  // namespace tq::menu::tests
