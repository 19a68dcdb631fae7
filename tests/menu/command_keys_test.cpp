// Space and F5 with the options box, F1 running setup and taking over what
// it changed, F2 showing the guide in the real READ.EXE.
#include <gtest/gtest.h>

#include "menu_rig.h"
#include "read/read_program.h"

namespace tq::menu::tests {
namespace {

using Pos = std::pair<int, int>;
using platform::sim::ToneRecord;

// One entry for each way to start: the first is handed off through the TQSYS lines, "*" opens the
// submenu in MENU1.DAT, and the one with "|" runs as a child while the menu waits. The tests reach
// them with no, one or two presses of Down.
const Entries kEntries{
    {"Word Perfect", "C:\\WP51\\WP.EXE"}, {"Games", "*"}, {"Doom", "C:\\GAMES\\DOOM.EXE|"}};

// The text expected when an entry is handed off: go to its drive and directory, run the line, come
// back and start tqm again. The directory is fixed, so only programs in C:\WP51 can be checked
// with it.
std::string hand_off(std::string_view program_line) {
  return crlf(" ECHO OFF     \nC:\ncd\\WP51\n" + std::string(program_line) + "\nC:\ncd\\\ntqm\n");
}

// --- the options box

TEST(OptionsBox, TheBox) {
  MenuRig r;
  r.main_menu(kEntries);
  r.host.press("Space").type("/x");
  // In these tests run() gives true when the keys run out with the session still going, and false
  // when the menu has ended, by a hand-off or by F10.
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.ch(1, 15), 0xC9) << r.dump();
  EXPECT_EQ(r.ch(80, 15), 0xBB);
  EXPECT_EQ(r.ch(1, 20), 0xC8);
  EXPECT_EQ(r.ch(80, 20), 0xBC);
  EXPECT_EQ(r.ch(80, 17), 0xBA);
  EXPECT_EQ(r.attr_run(1, 15, 80), 0x1E);
  EXPECT_EQ(r.text(26, 17, 28), "Enter command line options: ");
  EXPECT_EQ(r.attr_run(2, 17, 78), 0x1F);
  EXPECT_EQ(r.ch(2, 16), 0);
  EXPECT_EQ(r.attr_run(3, 18, 76), 0x4F);
  EXPECT_EQ(r.attr(2, 18), 0x1F);
  EXPECT_EQ(r.attr(79, 18), 0x1F);
  // Field cells not yet typed in hold character 0, not a blank, so the cell behind "/x" is
  // compared with '\0'.
  EXPECT_EQ(r.text(3, 18, 3), std::string("/x") + '\0');
  // The field starts at column 3 and two characters are typed, which puts the cursor at 5.
  EXPECT_EQ(r.machine.video.cursor_x(), 5);
  EXPECT_EQ(r.machine.video.cursor_y(), 18);
  EXPECT_EQ(r.ch(1, 14), 0xDB) << "the menu above the box is untouched";
}

TEST(OptionsBox, AnEmptyLineStartsTheEntryExactlyAsEnterDoes) {
  MenuRig plain;
  plain.main_menu(kEntries);
  plain.host.press("Enter");
  EXPECT_FALSE(plain.run());
  // The reference run is checked on its own first; otherwise the comparisons below would also pass
  // if neither run had handed anything off.
  ASSERT_EQ(plain.tqsys(), hand_off("WP.EXE"));
  for (const char* key : {"Space", "F5"}) {
    SCOPED_TRACE(key);
    MenuRig r;
    r.main_menu(kEntries);
    r.host.keys({key, "Enter"});
    EXPECT_FALSE(r.run());
    EXPECT_EQ(r.tqsys(), plain.tqsys());
    EXPECT_EQ(r.dump(), plain.dump());
  }
}

TEST(OptionsBox, OptionsFollowTheProgramAfterOneSpace) {
  struct Case {
    std::string typed;
    std::string program_line;
  };
  // The field is 76 columns wide, 3 to 78, so 80 typed characters are cut to 76. A line feed, a
  // tab and 1Ah each turn into one blank, which keeps the options on one line. The literal with
  // \x1a is split because the b behind it is a hex digit.
  const Case cases[] = {
      {"/R LETTER.TXT", "WP.EXE /R LETTER.TXT"},
      {std::string(80, 'o'), "WP.EXE " + std::string(76, 'o')},
      // A second command line after Ctrl-J, or the end-of-file mark, would
      // run without the exit password: they are blanks.
      {"x\nD:\\BIN\\BASH", "WP.EXE x D:\\BIN\\BASH"},
      {"a\x1a" "b\tc", "WP.EXE a b c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MenuRig r;
    r.main_menu(kEntries);
    r.host.press("F5").type(c.typed).press("Enter");
    EXPECT_FALSE(r.run());
    EXPECT_EQ(r.tqsys(), hand_off(c.program_line));
  }
}

TEST(OptionsBox, EscapeStartsNothingAndTheOptionsAreGone) {
  MenuRig r;
  r.main_menu(kEntries);
  r.host.press("Space").type("/x").press("Escape");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(26, 17, 24), "   TQ MENU Version 2.50 ") << r.dump();
  EXPECT_EQ(r.ch(1, 15), 0xDB) << "no box";
  EXPECT_FALSE(r.tqsys());

  // The same keys with Enter added: the hand-off line has no "/x", so Escape dropped the options
  // and did not just hide the box.
  MenuRig then_enter;
  then_enter.main_menu(kEntries);
  then_enter.host.press("Space").type("/x").press("Escape").press("Enter");
  EXPECT_FALSE(then_enter.run());
  EXPECT_EQ(then_enter.tqsys(), hand_off("WP.EXE"));
}

TEST(OptionsBox, OptionsOfADirectRunAreItsArgumentsForThatStartOnly) {
  MenuRig r;
  r.main_menu(kEntries);
  std::vector<std::vector<std::string>> runs;
  // The child records its arguments by reference, so the list has to outlive run(). The first
  // argument is the program's own path.
  r.exec.add_program("C:\\GAMES\\DOOM.EXE", [&](platform::Machine&, const auto& args) {
    runs.push_back(args);
    return 0;
  });
  r.host.keys({"Down", "Down", "Space"}).type("-warp  1").press("Enter");
  // After the child ends the highlight is on the first entry again, so Down is needed twice more
  // to reach the same program.
  r.host.keys({"Down", "Down", "Enter"});
  EXPECT_TRUE(r.run());
  ASSERT_EQ(runs.size(), 2u);
  // The two blanks typed between "-warp" and "1" separate them only once; no empty argument comes
  // between.
  EXPECT_EQ(runs[0], (std::vector<std::string>{"C:\\GAMES\\DOOM.EXE", "-warp", "1"}));
  EXPECT_EQ(runs[1], std::vector<std::string>{"C:\\GAMES\\DOOM.EXE"});
}

TEST(OptionsBox, OptionsForASubmenuEntryAreGoneInTheSubmenu) {
  MenuRig r;
  r.main_menu(kEntries);
  r.menu_file("MENU1.DAT", {{"Chess", "C:\\WP51\\CHESS.EXE"}});
  // The first Enter closes the box and opens the submenu, the second starts Chess, whose line must
  // come without "/x".
  r.host.keys({"Down", "Space"}).type("/x").press("Enter").press("Enter");
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.tqsys(), hand_off("CHESS.EXE"));
}

TEST(OptionsBox, TheRunPasswordComesAfterTheOptions) {
  MenuRig r;
  r.set_password(2, "go");
  r.main_menu({{"Word Perfect", "C:\\WP51\\WP.EXE;"}});
  // The first Enter ends the options and the second the password, so "/R" has to be kept while the
  // password is asked for.
  r.host.press("Space").type("/R").press("Enter").type("go").press("Enter");
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.tqsys(), hand_off("WP.EXE /R"));
}

// --- F1: setup

// Setup as a fake child: installed in C:\TQMENU, doing `change` to the files.
void install_setup(MenuRig& r, std::function<void(platform::Machine&)> change = {}) {
  // The callback is copied into the fake program because that runs later, inside run(), when this
  // function has long returned. It may be empty, for a setup that changes nothing.
  r.install_program("SETUP.EXE", [change](platform::Machine& m, const std::vector<std::string>&) {
    if (change) change(m);
    return 7;  // no caller looks at it
  });
}

TEST(Setup, ASetupThatCannotBeStartedSoundsALowToneAndTheMenuGoesOn) {
  struct Case {
    std::string name;
    bool file_there;
    std::string password;
  };
  const Case cases[] = {
      {"no SETUP.EXE", false, ""},
      {"a SETUP.EXE that is no program", true, ""},
      // The prompt's red field and visible cursor do not stay behind: the
      // clock goes on in the menu colour, with no cursor.
      {"no SETUP.EXE after the setup password", false, "key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig r;
    r.main_menu(kEntries);
    if (c.file_there) r.rig.put_file("TQMENU/SETUP.EXE", "junk");
    if (!c.password.empty()) r.set_password(4, c.password);
    r.host.keys({"Down", "F1"});
    if (!c.password.empty()) r.host.type(c.password).press("Enter");
    // The second Down shows that the highlight was kept: entries stand two rows apart from row 5,
    // so two steps lead to row 9, where a menu begun anew would be at row 7. The pause gives the
    // clock time to be drawn again after the password prompt.
    r.host.press("Down").pause_ms(2000);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.host.tones(), (std::vector<ToneRecord>{{60, 300, 0}}));
    EXPECT_EQ(r.highlight(), Pos(6, 9)) << "the menu screen as it was\n" << r.dump();
    EXPECT_EQ(r.attr_run(33, 19, 15), 0x1F);
    EXPECT_EQ(r.attr_run(33, 20, 10), 0x1F);
    EXPECT_EQ(r.machine.video.visible_shape(), platform::CursorShape::none);
    // The failed attempt is recorded as a start as well, so the list shows the name asked for,
    // with no arguments, and that it was tried once.
    ASSERT_EQ(r.exec.starts().size(), 1u);
    EXPECT_EQ(r.exec.starts()[0].dos_path, "setup.exe");
    EXPECT_TRUE(r.exec.starts()[0].args.empty());
  }
}

TEST(Setup, FromASubmenuTheMainMenuComesBackWithWhatSetupChanged) {
  MenuRig r;
  r.main_menu(kEntries);
  r.menu_file("MENU1.DAT", {{"Chess", "C:\\CHESS.EXE"}});
  std::string setup_dir;
  // Setup changes the entries, the settings and the colours while the menu waits for it, so the
  // checks below hold only if all three are read again when it ends.
  install_setup(r, [&](platform::Machine& m) {
    setup_dir = m.disk().current_path();
    r.main_menu({{"Added", "C:\\ADD.EXE"}, {"Second", "C:\\TWO.EXE"}});
    formats::MenuConfig config;
    config.menu_direction = 1;
    config.double_click = 1;
    const auto cfg = formats::encode_config(config);
    r.put("TQM.CFG", std::string(cfg.begin(), cfg.end()));
    formats::MenuColors colors = formats::kBuiltinColors;
    colors.main.menu_color = 0x3F;
    const auto inf = formats::encode_colors(colors);
    r.put("COLORS.INF", std::string(inf.begin(), inf.end()));
  });
  r.host.keys({"Down", "Enter", "F1"});
  // A single click no longer starts: double click is on.
  r.host.mouse_buttons(1).pause_ms(30).mouse_buttons(0).pause_ms(500);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(setup_dir, "C:\\TQMENU");
  EXPECT_EQ(r.text(6, 5, 5), "Added") << r.dump();
  // With the changed direction the second entry stands beside the first, at column 23 of row 5,
  // instead of below it at row 7.
  EXPECT_EQ(r.text(23, 5, 6), "Second") << "left to right now";
  EXPECT_EQ(r.attr_run(23, 5, 17), 0x3F);
  EXPECT_EQ(r.ch(1, 1), 0xDB) << "the main menu's background";
  EXPECT_FALSE(r.tqsys());
}

TEST(Setup, PasswordsChangedBySetupApplyAtOnce) {
  auto rig = [](MenuRig& r) {
    r.set_password(4, "old");
    r.main_menu(kEntries);
    install_setup(r, [&r](platform::Machine&) {
      // This second rig never runs; it only holds the new passwords until they are encoded. The
      // bytes go into the first rig's TQPASS.DAT, as the setup program would leave them.
      MenuRig changed;
      changed.set_password(1, "bye");
      changed.set_password(4, "new");
      const auto bytes = formats::encode_password_file(changed.passwords);
      r.put("TQPASS.DAT", std::string(bytes->begin(), bytes->end()));
    });
    r.host.press("F1").type("old").press("Enter");
  };
  // No exit password was set at the start, so F10 asks for "bye" only if the file was read again
  // after setup.
  MenuRig exit_asks;
  rig(exit_asks);
  exit_asks.host.press("F10").type("bye").press("Enter");
  EXPECT_FALSE(exit_asks.run());
  EXPECT_EQ(exit_asks.exit_code(), 0);
  EXPECT_EQ(exit_asks.tqsys(), "\r\n");

  MenuRig old_refused;
  rig(old_refused);
  old_refused.host.press("F1").type("old").press("Enter");
  EXPECT_TRUE(old_refused.run());
  EXPECT_EQ(old_refused.text(31, 13, 18), "Wrong, guess again") << old_refused.dump();
  // Only the first F1 got as far as starting setup; the second was stopped at the password.
  EXPECT_EQ(old_refused.exec.starts().size(), 1u);
}

TEST(Setup, AMissingColorsInfAfterSetupSoundsAToneAndKeepsTheColours) {
  MenuRig r;
  // Both values are looked for again at the end. With COLORS.INF gone by then, they can come only
  // from what the session had before setup ran.
  r.colors.main.menu_color = 0x3F;
  r.colors.main.highlight_color = 0x5E;
  r.main_menu(kEntries);
  install_setup(r, [](platform::Machine& m) { m.disk().remove("colors.inf"); });
  // The pause lets the tone end first, so that Down is not typed ahead
  // into the redraw, which drops it.
  r.host.press("F1").pause_ms(1000).press("Down");
  EXPECT_TRUE(r.run());
  EXPECT_FALSE(r.file("COLORS.INF"));
  EXPECT_EQ(r.host.tones().size(), 1u);
  EXPECT_EQ(r.host.tones().at(0).hz, 300);
  EXPECT_EQ(r.host.tones().at(0).ms, 400);
  // No key wait: Down reached the menu.
  EXPECT_EQ(r.highlight(0x5E), Pos(6, 7)) << r.dump();
  EXPECT_EQ(r.attr_run(6, 5, 17), 0x3F);
}

TEST(Setup, MissingSettingsOrPasswordsAfterSetup) {
  MenuRig no_config;
  no_config.main_menu(kEntries);
  install_setup(no_config, [](platform::Machine& m) { m.disk().remove("tqm.cfg"); });
  no_config.host.keys({"F1", "Enter"});
  // The two files differ in weight: without the settings the session ends with a failure thrown
  // out of run(), while without the passwords it shows a message and goes on.
  try {
    no_config.run();
    ADD_FAILURE() << "the session goes on without tqm.cfg";
  } catch (const platform::SessionFailure& failure) {
    EXPECT_EQ(failure.reason, "Cannot read C:\\TQMENU\\TQM.CFG (file not found)");
  }

  MenuRig no_passwords;
  no_passwords.main_menu(kEntries);
  install_setup(no_passwords, [](platform::Machine& m) { m.disk().remove("tqpass.dat"); });
  no_passwords.host.press("F1");
  EXPECT_TRUE(no_passwords.run());
  EXPECT_EQ(no_passwords.text(1, 5, 21), "Can't find TQPASS.DAT") << no_passwords.dump();
}

// --- F2: the documentation

TEST(Documentation, F2ShowsTheGuideInReadExeAndTheMenuComesBack) {
  MenuRig r;
  r.main_menu(kEntries);
  r.put("TQMENU.DOC", "The guide's first line\r\n");
  r.install_program("READ.EXE", read::run_read_program);
  // No key leaves the reader, so the script ends inside it and the screen checked below is the
  // reader's own.
  r.host.press("F2");
  EXPECT_TRUE(r.run());
  EXPECT_NE(r.dump().find("The guide's first line"), std::string::npos) << r.dump();
  EXPECT_NE(r.text(1, 1, 80).find("TQMENU.DOC"), std::string::npos);
  ASSERT_EQ(r.exec.starts().size(), 1u);
  EXPECT_EQ(r.exec.starts()[0].dos_path, "read.exe");
  EXPECT_EQ(r.exec.starts()[0].args, std::vector<std::string>{"TQMENU.DOC"});

  MenuRig back;
  back.main_menu(kEntries);
  back.put("TQMENU.DOC", "The guide's first line\r\n");
  back.install_program("READ.EXE", read::run_read_program);
  back.host.keys({"Down", "F2", "Escape"});
  EXPECT_TRUE(back.run());
  EXPECT_EQ(back.text(26, 17, 24), "   TQ MENU Version 2.50 ") << back.dump();
  // Down had moved the highlight to row 7; its return to row 5 shows that the menu was built anew
  // after the reader and not just put back.
  EXPECT_EQ(back.highlight(), Pos(6, 5)) << "a fresh menu screen";
}

TEST(Documentation, WithoutReadExeTheMenuIsRedrawnAndNothingElse) {
  MenuRig r;
  r.main_menu(kEntries);
  r.host.keys({"Down", "F2"});
  EXPECT_TRUE(r.run());
  // Unlike a setup that cannot be started, this one sounds no tone and does not keep the
  // highlight, which goes back to the first entry.
  EXPECT_EQ(r.highlight(), Pos(6, 5)) << r.dump();
  EXPECT_TRUE(r.host.tones().empty());
  ASSERT_EQ(r.exec.starts().size(), 1u);
  // The attempt is in the list even though no program was loaded, so the test can tell a failed
  // start from F2 doing nothing.
  EXPECT_FALSE(r.exec.starts()[0].loaded);
}

}  // namespace
}  // namespace tq::menu::tests
