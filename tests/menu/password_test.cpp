// The passwords: the loader of tqpass.dat with its refusal screens and the
// lock-out, the prompt with its three tries and messages, the countdown joke
// with the real TIMER.EXE on the same screen, and what becomes of the typed
// secret.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "formats/password_transform.h"
#include "menu/menu_program.h"
#include "menu_rig.h"
#include "timer/timer_program.h"

namespace tq::menu::tests {
namespace {

using Pos = std::pair<int, int>;

// The semicolon at the end of a command puts a password before the entry: Word asks, Open does
// not. Word stands at (6, 5) and Open at (6, 7).
const Entries kProtected{{"Word", "C:\\WP51\\WP.EXE;"}, {"Open", "C:\\OPEN\\OPEN.EXE"}};

// Encodes the passwords as they stand at the moment of the call, so any set_password() has to come
// before it.
std::string password_file(const MenuRig& r) {
  const auto bytes = formats::encode_password_file(r.passwords);
  return std::string(bytes->begin(), bytes->end());
}

// One answer at the prompt, then the key that closes the message box.
void answer(MenuRig& r, std::string_view text, bool wrong = true) {
  r.host.type(text).press("Enter");
  // A right answer brings up no message box, so the extra key would go on to the menu and open the
  // speed search there. Pass false for one.
  if (wrong) r.host.press("x");
}

// Tells the bare menu from one with a prompt on it by the 20 cells of the prompt's text, columns 7
// to 26 of row 12: they hold character 0 on the menu screen and "Enter your password:" while the
// box is open.
void expect_menu_screen(const MenuRig& r) {
  EXPECT_EQ(r.text(26, 17, 24), "   TQ MENU Version 2.50 ") << r.dump();
  EXPECT_EQ(r.text(7, 12, 20), std::string(20, '\0')) << "no prompt box\n" << r.dump();
}

// --- the password file

struct RefusalCase {
  std::string name;
  std::string first_line;
  std::function<void(MenuRig&)> arrange;
};

const std::string kMissing = "Can't find TQPASS.DAT (the password data file), please replace it";
const std::string kTampered = "Password file has been tampered with, please restore original!";

// The cases fall into two groups by message: a file that cannot be opened for updating gives
// kMissing, one that opens but has the wrong length or content gives kTampered. Each case turns
// write_passwords off, since the rig would otherwise supply a good file of its own.
std::vector<RefusalCase> refusal_cases() {
  return {
      {"missing", kMissing, [](MenuRig& r) { r.write_passwords = false; }},
      {"read-only, so it cannot be opened for updating", kMissing,
       [](MenuRig& r) {
         r.write_passwords = false;
         r.put("TQPASS.DAT", password_file(r));
         std::filesystem::permissions(r.rig.host_folder() + "/TQMENU/TQPASS.DAT",
                                      std::filesystem::perms::owner_read);
       }},
      {"one byte short", kTampered,
       [](MenuRig& r) {
         r.write_passwords = false;
         // A whole file is 284 bytes: four records of 71, one for each password.
         r.put("TQPASS.DAT", password_file(r).substr(0, 283));
       }},
      {"empty", kTampered,
       [](MenuRig& r) {
         r.write_passwords = false;
         r.put("TQPASS.DAT", "");
       }},
      {"the third marker changed", kTampered,
       [](MenuRig& r) {
         r.write_passwords = false;
         std::string bytes = password_file(r);
         // Counting from 0, the third record covers bytes 142 to 212, so this is its last byte, 3
         // * 71 - 1.
         bytes[212] = 'x';
         r.put("TQPASS.DAT", bytes);
       }},
      {"a line feed in a field", kTampered,
       [](MenuRig& r) {
         r.write_passwords = false;
         std::string bytes = password_file(r);
         // Byte 5 lies inside the first record, away from the marker at its end: the markers are
         // intact and the file is refused for the content of a field.
         bytes[5] = '\n';
         r.put("TQPASS.DAT", bytes);
       }},
  };
}

// Takes two rigs for each case. The first gets no keys: run() gives true when the script is used
// up with the program still waiting, which leaves the refusal screen to be read. The second gets
// Escape, and run() gives false because the program has ended.
TEST(PasswordFile, RefusalScreensAndAnyKeyButF1Ends) {
  for (const RefusalCase& c : refusal_cases()) {
    SCOPED_TRACE(c.name);
    MenuRig r;
    r.main_menu(kProtected);
    c.arrange(r);
    EXPECT_TRUE(r.run()) << "waiting for the key";
    EXPECT_EQ(r.text(1, 5, 80), c.first_line + std::string(80 - c.first_line.size(), ' '))
        << r.dump();
    const std::string lines[] = {"If you continue you won't be able to quit this program due to ",
                                 "password protection",
                                 "type F1 to run anyway or any other key to quit:"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r.text(1, 6 + i, 80), lines[i] + std::string(80 - lines[i].size(), ' '));
    }
    EXPECT_EQ(r.machine.video.cursor_x(), 2);
    EXPECT_EQ(r.machine.video.cursor_y(), 9);
    for (int y : {1, 4, 9, 10, 25}) EXPECT_EQ(r.text(1, y, 80), std::string(80, ' ')) << y;
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(r.attr_run(1, y, 80), 0x07) << y;

    MenuRig quit;
    quit.main_menu(kProtected);
    c.arrange(quit);
    quit.put("TQSYS.BAT", crlf(" ECHO OFF     \nC:\ncd\\\nX.EXE\nC:\ncd\\\ntqm\n"));
    quit.host.keys({"Escape", "Enter"});
    EXPECT_FALSE(quit.run()) << "the program ended";
    EXPECT_EQ(quit.exit_code(), 0);
    EXPECT_EQ(quit.tqsys(), "\r\n") << "quitting runs no earlier choice";
    EXPECT_FALSE(quit.host.script_empty()) << "the Enter after it was never read";
  }
}

// Once F1 has passed the refusal screen, the unprotected entry starts, but each guarded action
// still asks and refuses three answers of different kinds. The empty one is refused too, so a
// missing file is not treated like an empty slot, which asks nothing.
TEST(PasswordFile, AfterF1UnprotectedEntriesStartButNothingProtectedIsEverGranted) {
  MenuRig open;
  open.write_passwords = false;
  open.main_menu(kProtected);
  open.host.keys({"F1", "Down", "Enter"});
  EXPECT_FALSE(open.run());
  EXPECT_EQ(open.tqsys(), crlf(" ECHO OFF     \nC:\ncd\\OPEN\nOPEN.EXE\nC:\ncd\\\ntqm\n"));

  struct Case {
    std::string name;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"F10", {"F10"}},
      {"F1", {"F1"}},
      {"protected program", {"Enter"}},
      {"protected submenu", {"Down", "Down", "Enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig r;
    r.write_passwords = false;
    // Games is entry 2 counted from 0, which is why its submenu is MENU2.DAT.
    r.main_menu({{"Word", "C:\\WP51\\WP.EXE;"}, {"Open", "C:\\OPEN.EXE"}, {"Games", "*;"}});
    r.menu_file("MENU2.DAT", {{"Inside", "C:\\IN.EXE"}});
    // Does nothing but return, yet its start would be recorded in r.exec.starts(), so a wrongly
    // granted F1 shows in the last check.
    r.install_program("SETUP.EXE", [](platform::Machine&, const auto&) { return 0; });
    r.host.press("F1");
    for (const auto& k : c.keys) r.host.press(k);
    // Nothing typed, a lock-out character (above 127, never taken by the
    // field) typed 60 times, and a guess.
    r.host.press("Enter").press("x");
    for (int i = 0; i < 60; ++i) r.host.key_code(0xFE);
    r.host.press("Enter").press("x");
    answer(r, "password");
    EXPECT_TRUE(r.run()) << "the program goes on";
    expect_menu_screen(r);
    EXPECT_EQ(r.text(6, 5, 4), "Word") << "the main menu, not the submenu";
    EXPECT_FALSE(r.tqsys());
    EXPECT_TRUE(r.exec.starts().empty());
  }
}

// The loader checks the form of the file, not whether the passwords are the ones stored earlier.
// Overwriting the first byte of the run password turns "abc" into "xbc": the old word then fails
// and the new one starts the program.
TEST(PasswordFile, AChangedFieldWithItsMarkersIntactIsAcceptedAndDecodesToAnotherPassword) {
  auto rig_with_changed_field = [](MenuRig& r) {
    r.write_passwords = false;
    r.set_password(2, "abc");
    std::string bytes = password_file(r);
    // The run password's field begins at byte 71.
    bytes[71] = static_cast<char>(formats::encode_password_byte('x'));
    r.put("TQPASS.DAT", bytes);
    r.main_menu(kProtected);
    r.host.press("Enter");
  };
  MenuRig old_password;
  rig_with_changed_field(old_password);
  old_password.host.type("abc").press("Enter");
  EXPECT_TRUE(old_password.run());
  EXPECT_EQ(old_password.text(31, 13, 18), "Wrong, guess again") << old_password.dump();

  MenuRig new_password;
  rig_with_changed_field(new_password);
  new_password.host.type("xbc").press("Enter");
  EXPECT_FALSE(new_password.run());
  EXPECT_TRUE(new_password.tqsys()) << new_password.dump();
}

// --- the prompt

TEST(Prompt, AnEmptySlotAsksNothing) {
  MenuRig r;
  r.set_password(1, "exit");  // another slot set: the run password stays empty
  r.main_menu(kProtected);
  r.host.press("Enter");
  EXPECT_FALSE(r.run());
  EXPECT_TRUE(r.tqsys());
}

TEST(Prompt, TheBoxAndTheMaskedField) {
  MenuRig r;
  r.set_password(2, "secret");
  r.main_menu(kProtected);
  r.host.press("Enter").type("ab c");
  EXPECT_TRUE(r.run());
  // The box over the menu: single frame in yellow on blue, white on blue
  // inside, the red field of 66 cells on row 13.
  EXPECT_EQ(r.ch(5, 10), 0xDA) << r.dump();
  EXPECT_EQ(r.ch(75, 10), 0xBF);
  EXPECT_EQ(r.ch(5, 15), 0xC0);
  EXPECT_EQ(r.ch(75, 15), 0xD9);
  EXPECT_EQ(r.ch(40, 10), 0xC4);
  EXPECT_EQ(r.ch(5, 12), 0xB3);
  EXPECT_EQ(r.attr_run(5, 10, 71), 0x1E);
  EXPECT_EQ(r.attr(5, 13), 0x1E);
  EXPECT_EQ(r.text(7, 12, 20), "Enter your password:");
  EXPECT_EQ(r.attr_run(6, 12, 69), 0x1F);
  EXPECT_EQ(r.attr(6, 13), 0x1F);
  EXPECT_EQ(r.attr_run(7, 13, 66), 0x4F);
  EXPECT_EQ(r.attr(73, 13), 0x1F);
  // A typed space shows as a space, the other characters as asterisks. The zero character, an
  // unused field cell, is appended separately because a std::string made from a plain literal ends
  // before the first one.
  EXPECT_EQ(r.text(7, 13, 5), std::string("** *") + '\0');
  EXPECT_EQ(r.machine.video.cursor_x(), 11);
  EXPECT_EQ(r.machine.video.cursor_y(), 13);
  EXPECT_EQ(r.ch(4, 12), 0xDB) << "the menu around the box is untouched";
}

struct AnswerCase {
  std::string password;
  std::string answer;
  bool granted;
};

// Letters match in either case, but length, spaces, digits and signs count: "a1?z" fails against
// "a1!z", and "Secret " against "Secret". The 66-character password fills the field to its last
// cell.
TEST(Prompt, LettersInAnyCaseEverythingElseExactly) {
  const AnswerCase cases[] = {
      {"Secret", "Secret", true},
      {"Secret", "secret", true},
      {"Secret", "SECRET", true},
      {"Secret", "sEcReT", true},
      {"Secret", "Secre", false},
      {"Secret", "Secrets", false},
      {"Secret", "Secret ", false},
      {"Secret", "", false},
      {"a1!z", "A1!Z", true},
      {"a1!z", "a1?z", false},
      {"x y", "X Y", true},
      {std::string(66, 'k'), std::string(66, 'K'), true},
      {std::string(66, 'k'), std::string(65, 'k'), false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE("password '" + c.password + "', answer '" + c.answer + "'");
    MenuRig r;
    r.set_password(2, c.password);
    r.main_menu(kProtected);
    r.host.press("Enter").type(c.answer).press("Enter");
    // A granted answer writes the hand-off and ends the program, so run() is false; a refused one
    // leaves it waiting at the message box.
    EXPECT_EQ(r.run(), !c.granted);
    EXPECT_EQ(r.tqsys().has_value(), c.granted) << r.dump();
    if (!c.granted) {
      EXPECT_EQ(r.text(31, 13, 18), "Wrong, guess again") << r.dump();
    }
  }
}

TEST(Prompt, MessagesAfterTheFirstAndSecondWrongAnswer) {
  struct Stop {
    int wrong_answers;
    // Where the message starts when centred on column 40: the 23 characters of the third run from
    // 29 to 51. The 18 of the first cannot be centred exactly and run from 31 to 48.
    int x;
    std::string message;
  };
  const Stop stops[] = {
      {1, 31, "Wrong, guess again"},
      {2, 33, "One more try..."},
      {3, 29, "You failed three times!"},
  };
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.message);
    MenuRig r;
    r.set_password(2, "secret");
    r.main_menu(kProtected);
    r.host.press("Enter");
    // Starts at 1 to leave the last wrong answer to the next line, which does not close the
    // message: for 3, two answers go through here and the third leaves its message on screen.
    for (int i = 1; i < s.wrong_answers; ++i) answer(r, "guess");
    r.host.type("guess").press("Enter");
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.text(s.x, 13, static_cast<int>(s.message.size())), s.message) << r.dump();
    // A box of its own over the prompt: white on black in a yellow frame.
    EXPECT_EQ(r.ch(10, 12), 0xDA);
    EXPECT_EQ(r.ch(70, 14), 0xD9);
    EXPECT_EQ(r.attr(10, 12), 0x0E);
    EXPECT_EQ(r.attr_run(11, 13, 59), 0x0F);
    EXPECT_EQ(r.text(7, 12, 3), "Ent") << "the prompt shows around it";
    EXPECT_EQ(r.machine.video.visible_shape(), platform::CursorShape::none);
  }
}

TEST(Prompt, ARightAnswerAfterTwoWrongOnesGrantsAndTheNextPromptAllowsThreeAgain) {
  MenuRig r;
  r.set_password(2, "secret");
  // A direct run, so that the menu comes back for the second prompt.
  r.main_menu({{"Doom", "C:\\GAMES\\DOOM.EXE;|"}});
  r.exec.add_program("C:\\GAMES\\DOOM.EXE", [](platform::Machine&, const auto&) { return 0; });
  // Two wrong answers in each round: had the count carried over from the first, the second round
  // would run out of tries before its right answer.
  for (int round = 0; round < 2; ++round) {
    r.host.press("Enter");
    answer(r, "wrong");
    answer(r, "wrong");
    answer(r, "SECRET", false);
  }
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.exec.started_paths().size(), 2u) << r.dump();
  expect_menu_screen(r);
}

TEST(Prompt, ARightAnswerPutsTheScreenBack) {
  // What setup sees of the screen as it starts, with and without a prompt
  // before it: the rows of the prompt box.
  auto screen_at_setup = [](bool with_password) {
    MenuRig r;
    if (with_password) r.set_password(4, "setup");
    r.main_menu(kProtected);
    std::string seen;
    r.install_program("SETUP.EXE", [&](platform::Machine&, const auto&) {
      seen = r.rig.dump(10, 15);
      return 0;
    });
    r.host.press("F1");
    if (with_password) {
      // One wrong answer first, so that the message box has to be cleared away as well as the
      // prompt.
      answer(r, "wrong");
      r.host.type("setup").press("Enter");
    }
    r.run();
    // The cursor is left where the answer ended.
    return seen.substr(0, seen.rfind("cursor"));
  };
  const std::string plain = screen_at_setup(false);
  // If setup never started, both strings would be empty and compare equal.
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(screen_at_setup(true), plain);
}

TEST(Prompt, EscapeGoesToTheMenuScreenAndF10DoesNotEnd) {
  MenuRig r;
  r.set_password(1, "bye");
  r.main_menu(kProtected);
  // The first Down takes the highlight to Open, and F10 then asks for the exit password. Escape
  // drops the half-typed answer and resets the highlight to Word, from where the last Down gives
  // (6, 7).
  r.host.keys({"Down", "F10"}).type("by").press("Escape").press("Down");
  EXPECT_TRUE(r.run()) << "the program goes on";
  expect_menu_screen(r);
  EXPECT_FALSE(r.tqsys());
  EXPECT_EQ(r.highlight(), Pos(6, 7)) << "a fresh menu screen, then Down";
}

struct KindCase {
  std::string name;
  std::vector<std::string> keys;
  // The password slot that guards the action: 1 for leaving the menu, 2 for running a program, 3
  // for opening a submenu, 4 for setup.
  int kind;
};

// Tries each of four different passwords on each action, so one that asked for the wrong slot
// would refuse its own password. A program inside a submenu falls under slot 2, like one in the
// main menu.
TEST(Prompt, EachGuardedActionAsksItsOwnPassword) {
  const KindCase cases[] = {
      {"F10", {"F10"}, 1},
      {"protected program", {"Enter"}, 2},
      {"protected program in a submenu", {"Down", "Enter", "Enter"}, 2},
      {"protected submenu", {"Down", "Down", "Enter"}, 3},
      {"F1", {"F1"}, 4},
  };
  const std::string passwords[] = {"one", "two", "three", "four"};
  for (const KindCase& c : cases) {
    for (int given = 1; given <= 4; ++given) {
      SCOPED_TRACE(c.name + ", answered with password " + std::to_string(given));
      MenuRig r;
      for (int k = 1; k <= 4; ++k) r.set_password(k, passwords[k - 1]);
      r.main_menu({{"Word", "C:\\WP51\\WP.EXE;"}, {"Tools", "*"}, {"Games", "*;"}});
      r.menu_file("MENU1.DAT", {{"Calc", "C:\\CALC.EXE;"}});
      r.menu_file("MENU2.DAT", {{"Inside games", "C:\\G.EXE"}});
      r.install_program("SETUP.EXE", [](platform::Machine&, const auto&) { return 0; });
      for (const auto& k : c.keys) r.host.press(k);
      // The unprotected submenu asks nothing: its keys go straight on.
      r.host.type(passwords[given - 1]).press("Enter");
      // The result is not checked, as it depends on the action: a right answer ends the program
      // for F10 and for a program entry, while a submenu or setup leaves it running.
      r.run();
      const bool asked_wrong = r.text(31, 13, 18) == "Wrong, guess again";
      EXPECT_EQ(asked_wrong, given != c.kind) << r.dump();
    }
  }
}

// --- the countdown joke

TEST(TimerJoke, TheCountdownRunsInTheBoxAndTheMenuComesBack) {
  MenuRig r;
  r.set_password(2, "secret");
  r.main_menu(kProtected);
  r.install_program("TIMER.EXE", [&](platform::Machine& m, const auto& args) {
    EXPECT_EQ(r.text(29, 7, 23), "SECONDS TILL DETONATION") << "drawn before the child";
    return timer::run_timer_program(m, args);
  });
  r.host.press("Enter");
  for (int i = 0; i < 3; ++i) answer(r, "guess");
  EXPECT_TRUE(r.run());
  ASSERT_EQ(r.exec.starts().size(), 1u);
  EXPECT_EQ(r.exec.starts()[0].dos_path, "timer.exe");
  EXPECT_TRUE(r.exec.starts()[0].args.empty());
  EXPECT_GE(r.host.now_ms(), 10000) << "ten steps of a second";
  // The child's last number stays in the box, on the same screen.
  EXPECT_EQ(r.text(39, 10, 2), " 0") << r.dump();
  EXPECT_EQ(r.text(29, 7, 23), "SECONDS TILL DETONATION");
  EXPECT_EQ(r.text(36, 12, 9), "\x01 BANG! \x01");
  EXPECT_EQ(r.text(30, 15, 22), "Will you quit guessing");
  EXPECT_EQ(r.text(32, 16, 18), "the passwords now?");
  EXPECT_EQ(r.ch(25, 6), 0xDA);
  EXPECT_EQ(r.ch(55, 17), 0xD9);
  EXPECT_EQ(r.attr(25, 6), 0x0E);
  EXPECT_EQ(r.attr_run(26, 7, 29), 0x0F);

  MenuRig after;
  after.set_password(2, "secret");
  after.main_menu(kProtected);
  after.install_program("TIMER.EXE", timer::run_timer_program);
  after.host.press("Enter");
  for (int i = 0; i < 3; ++i) answer(after, "guess");
  // A key typed during the countdown is dropped; one after it closes the
  // box and goes no further.
  after.host.press("Up").pause_ms(15000).press("Down");
  EXPECT_TRUE(after.run());
  expect_menu_screen(after);
  EXPECT_EQ(after.highlight(), Pos(6, 5)) << "the closing key was not acted on";
  EXPECT_FALSE(after.tqsys()) << "the action is not done";
}

TEST(TimerJoke, WithoutTimerExeTheMenuComesBackAtOnce) {
  MenuRig r;
  r.set_password(2, "secret");
  r.main_menu(kProtected);
  r.host.press("Enter");
  for (int i = 0; i < 3; ++i) answer(r, "guess");
  r.host.press("Down");
  EXPECT_TRUE(r.run());
  expect_menu_screen(r);
  EXPECT_EQ(r.highlight(), Pos(6, 7)) << "the key after the last message reached the menu";
  EXPECT_TRUE(r.exec.starts().empty());
}

TEST(TimerJoke, ATimerExeThatCannotRunGivesTheClosingLinesAtOnce) {
  MenuRig r;
  r.set_password(2, "secret");
  r.main_menu(kProtected);
  // The file exists but is no program, so the start is attempted and fails. The box is drawn all
  // the same and waits for its closing key, unlike when the file is absent.
  r.rig.put_file("TQMENU/TIMER.EXE", "not a program");
  r.host.press("Enter");
  for (int i = 0; i < 3; ++i) answer(r, "guess");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(29, 7, 23), "SECONDS TILL DETONATION") << r.dump();
  EXPECT_EQ(r.text(36, 12, 9), "\x01 BANG! \x01");
  EXPECT_EQ(r.exec.starts().size(), 1u);
  EXPECT_FALSE(r.exec.starts()[0].loaded);
}

// --- the typed secret

std::string every_file_under(const std::string& folder) {
  std::string all;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    all.append(std::istreambuf_iterator<char>(in), {});
  }
  return all;
}

TEST(Secrecy, TheTypedAnswerIsShownMasked) {
  MenuRig r;
  r.set_password(2, "Zebra7");
  r.main_menu(kProtected);
  r.host.press("Enter").type("Zebra7");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(7, 13, 6), "******");
  EXPECT_EQ(r.dump().find("Zebra"), std::string::npos) << r.dump();
}

TEST(Secrecy, TheTypedAnswerIsNeitherWrittenNorKept) {
  struct Case {
    std::string name;
    // Keys that finish the prompt in each way. The X makes the answer "Zebra7X", which is wrong,
    // and the last x closes the message.
    std::vector<std::string> keys_after_typing;
  };
  const Case cases[] = {
      {"right answer", {"Enter"}},
      {"wrong answer", {"X", "Enter", "x"}},
      {"Escape", {"Escape"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig r;
    r.set_password(2, "Zebra7");
    // The bar makes it a direct run, after which the menu goes on, so the right answer also leaves
    // the program waiting and run_then() gives true.
    r.main_menu({{"Doom", "C:\\GAMES\\DOOM.EXE;|"}});
    r.exec.add_program("C:\\GAMES\\DOOM.EXE", [](platform::Machine&, const auto&) { return 0; });
    r.host.press("Enter").type("Zebra7");
    for (const auto& k : c.keys_after_typing) r.host.press(k);
    // Declared outside the callback so that the program object, and with it the input buffer, can
    // still be looked at once the run has stopped.
    std::optional<MenuProgram> program;
    EXPECT_TRUE(r.run_then([&] {
      program.emplace(r.machine, r.own_path);
      program->run();
    }));
    ASSERT_TRUE(program);
    const auto& buffer = program->input_buffer();
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](char ch) { return ch == '\0'; }))
        << "the input buffer is wiped after the answer";
    EXPECT_EQ(r.dump().find("Zebra"), std::string::npos) << r.dump();
    EXPECT_TRUE(r.host.stderr_output().empty()) << r.host.stderr_output();
    EXPECT_EQ(every_file_under(r.rig.host_folder()).find("Zebra"), std::string::npos);
  }
}

}  // namespace
}  // namespace tq::menu::tests
