// The password editor: the gate and its three tries, the five rows, keeping
// and clearing a password, writing tqpass.dat, and what becomes of the
// typed secrets.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor_rig.h"
#include "setup/password_editor.h"
#include "setup/setup_program.h"

namespace tq::setup::tests {
namespace {

namespace fs = std::filesystem;

// An answer at the gate.
platform::sim::SimHost& answer(SetupRig& r, std::string_view text) {
  return r.host.type(text).press("Enter");
}

// The first row's text at its place stands for the whole editor.
bool shows_editor(const SetupRig& r) {
  return r.text(25, 9, 27) == "Change exit to DOS password";
}

// The gate's messages begin at column 16 of row 13. Only n cells are read, the length of the
// expected text, so the rest of the row is not compared.
std::string message(const SetupRig& r, int n) {
  return r.text(16, 13, n);
}

TEST(PasswordEditor, WithoutASetupPasswordTheGateAsksNothing) {
  SetupRig r;
  // The four texts are the exit, run, submenu and setup passwords, in that order. Only the last
  // makes the gate ask, so with an exit password alone the editor opens at once.
  r.put("TQPASS.DAT", password_file("exit", "", "", ""));
  choose(r, Choice::passwords);
  EXPECT_TRUE(r.run());
  ASSERT_TRUE(shows_editor(r)) << r.dump();
  // The box, its hint on the frame and the five rows.
  EXPECT_EQ(r.ch(15, 6), 0xDA);
  EXPECT_EQ(r.ch(65, 20), 0xD9);
  EXPECT_EQ(r.attr(15, 12), 0x1E);
  EXPECT_EQ(r.text(25, 20, 27), "Press ESC to return to Main");
  EXPECT_EQ(r.attr_run(25, 20, 27), 0x1E);
  const std::pair<int, std::string> rows[] = {{11, "Change run program password"},
                                              {13, "Change enter submenu password"},
                                              {15, "Change the password for SETUP"},
                                              {17, "Save all changes"}};
  for (const auto& [row, text] : rows) {
    EXPECT_EQ(r.text(25, row, static_cast<int>(text.size())), text);
    EXPECT_EQ(r.attr_run(16, row, 49), 0x1F) << row;
  }
  // The bar over columns 25-54 of the first row.
  EXPECT_EQ(r.attr_run(25, 9, 30), 0x4F);
  EXPECT_EQ(r.attr(24, 9), 0x1F);
  EXPECT_EQ(r.attr(55, 9), 0x1F);
  // Background texture around the box.
  EXPECT_EQ(r.ch(1, 1), 0xDB);
}

// Letter case is ignored but the length must agree: one letter less or more is wrong, and so is
// Enter alone.
TEST(PasswordEditor, TheGateTakesTheSetupPasswordInAnyCaseOnly) {
  struct Case {
    std::string answer;
    bool right;
  };
  const Case cases[] = {
      {"Secret", true}, {"sEcReT", true}, {"Secre", false}, {"Secrets", false}, {"", false},
  };
  for (const Case& c : cases) {
    SetupRig r;
    r.put("TQPASS.DAT", password_file("", "", "", "Secret"));
    choose(r, Choice::passwords);
    answer(r, c.answer);
    EXPECT_TRUE(r.run());
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(shows_editor(r), c.right) << r.dump();
    if (!c.right) {
      EXPECT_EQ(message(r, 18), "Wrong, guess again");
    }
  }
}

// The script stops without Enter, so the field is seen while it is being filled. It covers 66
// cells, columns 7 to 72, and column 73 already has the colour of the box.
TEST(PasswordEditor, TheGatesBoxAndMaskedField) {
  SetupRig r;
  r.put("TQPASS.DAT", password_file("", "", "", "Secret"));
  choose(r, Choice::passwords);
  r.host.type("Se cr");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.ch(5, 10), 0xDA) << r.dump();
  EXPECT_EQ(r.attr(5, 12), 0x1E);
  EXPECT_EQ(r.text(7, 12, 20), "Enter your password:");
  EXPECT_EQ(r.attr_run(7, 12, 20), 0x1F);
  EXPECT_EQ(r.attr_run(7, 13, 66), 0x4F);
  EXPECT_EQ(r.attr(73, 13), 0x1F);
  // Every character but a space shows as "*".
  EXPECT_EQ(r.text(7, 13, 5), "** **");
}

// The message depends on how many answers were wrong so far. The first part stops at each message
// in turn, the second goes on after the third one until setup ends, and the last part gets in on
// the final try.
TEST(PasswordEditor, ThreeWrongAnswersEndSetupAndARightOneAfterTwoGetsIn) {
  const std::pair<int, std::string> said[] = {
      {1, "Wrong, guess again"}, {2, "One more try..."}, {3, "You failed three times."}};
  for (const auto& [wrong, text] : said) {
    SetupRig r;
    r.put("TQPASS.DAT", password_file("", "", "", "pw"));
    choose(r, Choice::passwords);
    for (int i = 0; i < wrong; ++i) {
      if (i > 0) r.host.press("x");  // closes the message before
      answer(r, "no");
    }
    EXPECT_TRUE(r.run());
    EXPECT_EQ(message(r, static_cast<int>(text.size())), text) << r.dump();
  }

  SetupRig ends;
  ends.put("TQPASS.DAT", password_file("", "", "", "pw"));
  choose(ends, Choice::passwords);
  for (int i = 0; i < 3; ++i) answer(ends, "no").press("x");
  ends.host.press("x");
  EXPECT_FALSE(ends.run());
  EXPECT_EQ(ends.exit_code(), 0);
  EXPECT_EQ(ends.attr_run(1, 1, 80), 0x07);
  // The third message stood on this row; blanks show that the screen was cleared on the way out.
  EXPECT_EQ(ends.text(1, 13, 80), std::string(80, ' ')) << ends.dump();

  SetupRig third;
  third.put("TQPASS.DAT", password_file("", "", "", "pw"));
  choose(third, Choice::passwords);
  answer(third, "no").press("x");
  answer(third, "nope").press("x");
  answer(third, "PW");
  EXPECT_TRUE(third.run());
  EXPECT_TRUE(shows_editor(third)) << third.dump();
  // A right answer sets the count back to 0, so the two failures before it are not carried along.
  EXPECT_EQ(third.state->password_editor.failures, 0);
}

TEST(PasswordEditor, EnterKeepsAPasswordAnEmptiedFieldClearsItAndTheSaveReadsBack) {
  SetupRig r;
  r.put("TQPASS.DAT", password_file("exit", "runpw", "", ""));
  choose(r, Choice::passwords);
  // Exit: emptied. Run: Enter alone. Submenu: a new one. Then save.
  r.host.keys({"Enter", "Delete", "Delete", "Delete", "Delete", "Enter"});
  // After a change the bar is on the first row again, so the Downs are counted from there each
  // time: one for the run password, two for the submenu password, four for the save.
  r.host.keys({"Down", "Enter", "Enter"});
  r.host.keys({"Down", "Down", "Enter"}).type("new sub").press("Enter");
  r.host.keys({"Down", "Down", "Down", "Down", "Enter"});
  EXPECT_TRUE(r.run());
  const auto bytes = r.file("TQPASS.DAT");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 284u);
  const auto slots = password_slots(bytes);
  ASSERT_TRUE(slots);
  EXPECT_EQ(slot_text((*slots)[0]), "");
  EXPECT_EQ(slot_text((*slots)[1]), "runpw");
  EXPECT_EQ(slot_text((*slots)[2]), "new sub");
  EXPECT_EQ(slot_text((*slots)[3]), "");
  // Comparing the whole file also covers the bytes around the four slots.
  EXPECT_EQ(*bytes, password_file("", "runpw", "new sub", ""));
  // Back on the editor, the bar on its first row again.
  EXPECT_TRUE(shows_editor(r));
  EXPECT_EQ(r.attr_run(25, 9, 30), 0x4F) << r.dump();
}

TEST(PasswordEditor, TheChangeBoxShowsTheCurrentPasswordMasked) {
  SetupRig r;
  r.put("TQPASS.DAT", password_file("", "ab c", "", ""));
  choose(r, Choice::passwords);
  r.host.keys({"Down", "Enter"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(7, 12, 24), "Enter your new password:") << r.dump();
  // The length is given because the text ends in a 0, which a string made from the literal alone
  // would lose. That fifth cell shows that the field is not filled up with blanks after the
  // password.
  EXPECT_EQ(r.text(7, 13, 5), std::string("** *\0", 5));
  EXPECT_EQ(r.attr_run(7, 13, 66), 0x4F);
  EXPECT_EQ(r.machine.video.cursor_x(), 7);
  EXPECT_EQ(r.ch(1, 1), 0xDB);
}

// A change stays in the editor's slots until it is saved, so Escape drops it. From an open field
// one Escape goes past the grid to the main screen, and the change accepted before is dropped
// along with the half-typed one.
TEST(PasswordEditor, EscapeAfterAChangeLeavesTheFileAsItWas) {
  for (const char* where : {"grid", "field"}) {
    const std::string old = password_file("exit", "run", "sub", "");
    SetupRig r;
    r.put("TQPASS.DAT", old);
    choose(r, Choice::passwords);
    r.host.press("Enter").type("more").press("Enter");
    if (std::string_view(where) == "field") r.host.keys({"Down", "Enter"}).type("x");
    r.host.press("Escape");
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.file("TQPASS.DAT"), old) << where;
    EXPECT_EQ(r.main_bar_row(), 15) << where << "\n" << r.dump();
    // Nothing of the visit stays in memory.
    EXPECT_EQ(r.state->password_editor.slots, formats::PasswordSlots{}) << where;
  }
}

TEST(PasswordEditor, AMissingOrDamagedFileEndsSetupWithItsMessage) {
  const std::string good = password_file("", "", "", "");
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::string text;
  };
  // The marker case replaces the character at offset 70 and keeps the length, so it is refused for
  // its content; the short case has only its end missing.
  const Case cases[] = {
      {"missing", std::nullopt, "Can't find password file TQPASS.DAT, please replace!"},
      {"a marker changed", good.substr(0, 70) + "x" + good.substr(71),
       "Password file TQPASS.DAT has been tampered with, please restore original!"},
      {"short", good.substr(0, 200),
       "Password file TQPASS.DAT has been tampered with, please restore original!"},
  };
  // Each case takes two rigs. The first has no further key, so the message is still on the screen
  // while setup waits; the second gives one and must end with code 0, with the file as it was, or
  // still absent if there was none.
  for (const Case& c : cases) {
    SetupRig r;
    if (c.file) r.put("TQPASS.DAT", *c.file);
    choose(r, Choice::passwords);
    EXPECT_TRUE(r.run()) << c.name;
    EXPECT_EQ(r.text(1, 1, static_cast<int>(c.text.size())), c.text) << c.name << "\n" << r.dump();
    EXPECT_EQ(r.attr(1, 2), 0x07);

    SetupRig key;
    if (c.file) key.put("TQPASS.DAT", *c.file);
    choose(key, Choice::passwords);
    key.host.press("x");
    EXPECT_FALSE(key.run()) << c.name;
    EXPECT_EQ(key.exit_code(), 0);
    EXPECT_EQ(key.file("TQPASS.DAT"), c.file) << c.name;
  }
}

// The save must not widen the rights of the file. The mode is set on the host's file before setup
// runs and read back with stat afterwards; the mask 0777 takes off the bits for the file type.
TEST(PasswordEditor, TheRewrittenFileKeepsItsOwnerOnlyMode) {
  SetupRig r;
  r.put("TQPASS.DAT", password_file("", "", "", ""));
  const std::string path = r.rig.host_folder() + "/TQMENU/TQPASS.DAT";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  choose(r, Choice::passwords);
  r.host.press("Enter").type("exitpw").press("Enter");
  r.host.keys({"Down", "Down", "Down", "Down", "Enter"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("TQPASS.DAT"), password_file("exitpw", "", "", ""));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PasswordEditor, AFullDiskGivesTheCreationErrorAndKeepsTheOldFile) {
  const std::string old = password_file("exit", "", "", "");
  SetupRig r;
  r.put("TQPASS.DAT", old);
  // The old file is put before the disk is made full, so that there is something the failed save
  // has to leave whole.
  FullDisk full(r);
  choose(r, Choice::passwords);
  r.host.keys({"Down", "Down", "Down", "Down", "Enter"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(1, 1, 19), "File creation error") << r.dump();
  EXPECT_EQ(r.file("TQPASS.DAT"), old);

  SetupRig key;
  key.put("TQPASS.DAT", old);
  FullDisk full_again(key);
  choose(key, Choice::passwords);
  key.host.keys({"Down", "Down", "Down", "Down", "Enter", "x"});
  EXPECT_FALSE(key.run());
  EXPECT_EQ(key.exit_code(), 0);
  EXPECT_EQ(key.file("TQPASS.DAT"), old);
}

// --- the secrets

// Every file under the rig's drive, as one text.
std::string all_files(const SetupRig& r) {
  // Subfolders are walked too, so a file left over next to the password file would be searched as
  // well.
  std::string out;
  for (const auto& e : fs::recursive_directory_iterator(r.rig.host_folder())) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out.append(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

bool screen_shows(const SetupRig& r, std::string_view text) {
  // Rows are searched one by one, so a text is found only when it stands whole in one row.
  for (int y = 1; y <= 25; ++y)
    if (r.text(1, y, 80).find(text) != std::string::npos) return true;
  return false;
}

TEST(PasswordEditor, TypedPasswordsReachNoFileNoScreenAndNoErrorStream) {
  // Typed at the gate and at a new password, saved, and half-typed then
  // abandoned: none shows in the clear, none is in a file as typed.
  SetupRig r;
  r.put("TQPASS.DAT", password_file("", "", "", "GateWord"));
  choose(r, Choice::passwords);
  answer(r, "gateword");
  r.host.press("Enter").type("NewSecret").press("Enter");
  r.host.keys({"Down", "Down", "Down", "Down", "Enter"});
  r.host.keys({"Down", "Enter"}).type("Abandoned");
  EXPECT_TRUE(r.run());
  for (const char* typed : {"gateword", "GateWord", "NewSecret", "Abandoned"}) {
    EXPECT_FALSE(screen_shows(r, typed)) << typed;
    // NewSecret was saved by then, so this shows that the file does not hold it as typed; the last
    // check of the test decodes it from its slot.
    EXPECT_EQ(all_files(r).find(typed), std::string::npos) << typed;
  }
  // Nine stars for the nine letters of Abandoned show that the typing did reach the field, so the
  // searches above did not pass for want of input.
  EXPECT_EQ(r.text(7, 13, 9), "*********");
  EXPECT_EQ(r.host.stderr_output(), "");
  EXPECT_EQ(slot_text(password_slots(r.file("TQPASS.DAT"))->at(0)), "NewSecret");
}

TEST(PasswordEditor, TheInputBufferIsWipedAfterTheGateAndAfterAChange) {
  struct Case {
    const char* name;
    std::function<void(SetupRig&)> keys;
  };
  const Case cases[] = {
      {"after the gate", [](SetupRig& r) { answer(r, "gateword"); }},
      {"after a wrong answer", [](SetupRig& r) { answer(r, "wrong answer"); }},
      {"after a change",
       [](SetupRig& r) {
         answer(r, "gateword");
         r.host.press("Enter").type("NewSecret").press("Enter");
       }},
  };
  for (const Case& c : cases) {
    SetupRig r;
    r.put("TQPASS.DAT", password_file("", "", "", "GateWord"));
    c.keys(r);
    std::optional<common::InputBuffer> buffer;
    EXPECT_TRUE(r.run_piece([&](SetupProgram& s) {
      // The editor runs here without the main screen. When the script runs out an exception passes
      // through it; the handler copies the input buffer at that moment and throws again, so that
      // run_piece still learns how the piece ended.
      try {
        run_password_editor(s);
      } catch (...) {
        buffer = s.input().buffer();
        throw;
      }
    })) << c.name;
    ASSERT_TRUE(buffer) << c.name;
    EXPECT_EQ(*buffer, common::InputBuffer{}) << c.name;
  }
}

}  // namespace
}  // namespace tq::setup::tests
