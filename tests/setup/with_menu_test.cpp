// What setup's editors save is what the menu program then asks and draws:
// the passwords, the colours and the settings, at the menu's next start and
// after its F1 has run setup.
#include <gtest/gtest.h>

#include "editor_rig.h"
#include "menu/menu_program.h"
#include "setup/setup_program.h"

namespace tq::setup::tests {
namespace {

constexpr int kAnswerPause = 400;
const char* const kMenuPath = "C:\\TQMENU\\TQMENU.EXE";

// An installation both programs run in: the menu's files as the
// installation leaves them, with two entries.
void install(SetupRig& r) {
  r.put("TQPASS.DAT", password_file("", "", "", ""));
  r.put("COLORS.INF", colors_file(formats::kBuiltinColors));
  r.main_menu({{"Word", "C:\\WP\\WP.EXE"}, {"Calc", "C:\\CALC\\CALC.EXE"}});
  r.put("TQMENU.EXE", "");
  r.put("SETUP.EXE", "");
  const auto config = formats::encode_config(r.config);
  r.put("TQM.CFG", std::string(config.begin(), config.end()));
  r.rig.disk.change_directory("\\TQMENU");
}

// Runs the menu after setup has ended, on the same machine and script.
bool run_menu(SetupRig& r) {
  return r.rig.run([&] { menu::run_menu_program(r.machine, kMenuPath); });
}

// Setup as the menu's F1 starts it.
void offer_setup_to_the_menu(SetupRig& r) {
  r.exec.add_program("C:\\TQMENU\\SETUP.EXE",
                     [](platform::Machine& m, const std::vector<std::string>& args) {
                       return run_setup_program(m, args.at(0));
                     });
}

TEST(WithMenu, AnExitPasswordSetInSetupIsAskedAtTheMenusF10) {
  SetupRig r;
  install(r);
  choose(r, Choice::passwords);
  r.host.press("Enter").type("Bye Now").press("Enter");
  r.host.keys({"Down", "Down", "Down", "Down", "Enter", "F10"});
  EXPECT_FALSE(r.run());
  ASSERT_EQ(r.exit_code(), 0);

  // The menu: F10 asks; a wrong answer is refused, the right one in other
  // case lets the menu end.
  r.host.press("F10").type("bye").press("Enter").press("x");
  r.host.type("BYE NOW").press("Enter");
  EXPECT_FALSE(run_menu(r)) << r.dump();
  EXPECT_EQ(r.file("TQSYS.BAT"), "\r\n");

  SetupRig wrong;
  install(wrong);
  wrong.put("TQPASS.DAT", *r.file("TQPASS.DAT"));
  wrong.host.press("F10").type("bye").press("Enter");
  EXPECT_TRUE(run_menu(wrong));
  EXPECT_EQ(wrong.text(31, 13, 18), "Wrong, guess again") << wrong.dump();
}

TEST(WithMenu, ColoursAndSettingsSavedInSetupAreDrawnAtTheMenusNextStart) {
  SetupRig r;
  install(r);
  // Colours: the main background type 1 -> 2, saved.
  choose(r, Choice::colors);
  r.host.type("m").pause_ms(kAnswerPause);
  for (int i = 0; i < 7; ++i) r.host.press("Down");
  r.host.press("Enter");
  for (int i = 0; i < 4; ++i) r.host.press("Down");
  r.host.press("Enter").type("y").pause_ms(kAnswerPause);
  // Settings: the menu direction to left to right.
  r.host.keys({"Escape", "Down", "Down", "Down", "Enter", "Down", "Down", "Down", "Down", "Enter",
               "F10"});
  EXPECT_FALSE(r.run()) << r.dump();
  ASSERT_EQ(config_in_file(r).menu_direction, 1);

  EXPECT_TRUE(run_menu(r));
  // Type 2 in the built-in main colours: (1,1) is texture 2 in colour 2.
  EXPECT_EQ(r.attr(1, 1), 0x07) << r.dump();
  EXPECT_EQ(r.attr(2, 1), 0x04);
  // Left to right: the second entry beside the first.
  EXPECT_EQ(r.text(23, 5, 4), "Calc");
}

TEST(WithMenu, WhatSetupSavesAfterTheMenusF1IsDrawnAtOnce) {
  SetupRig r;
  install(r);
  offer_setup_to_the_menu(r);
  r.host.press("F1");
  // In setup: the main background type to 2, saved; the direction changed.
  r.host.keys({"Down", "Down", "Down", "Enter"}).type("m").pause_ms(kAnswerPause);
  for (int i = 0; i < 7; ++i) r.host.press("Down");
  r.host.press("Enter");
  for (int i = 0; i < 4; ++i) r.host.press("Down");
  r.host.press("Enter").type("y").pause_ms(kAnswerPause);
  r.host.keys({"Escape", "Down", "Down", "Down", "Enter", "Down", "Down", "Down", "Down", "Enter",
               "F10"});
  EXPECT_TRUE(run_menu(r));
  EXPECT_EQ(r.exec.started_paths(), std::vector<std::string>{"C:\\TQMENU\\SETUP.EXE"});
  EXPECT_EQ(r.attr(1, 1), 0x07) << r.dump();
  EXPECT_EQ(r.attr(2, 1), 0x04);
  EXPECT_EQ(r.text(23, 5, 4), "Calc");
  EXPECT_EQ(r.text(26, 17, 24), "   TQ MENU Version 2.50 ");
}

}  // namespace
}  // namespace tq::setup::tests
