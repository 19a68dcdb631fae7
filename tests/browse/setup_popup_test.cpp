// F1 in setup's program path fields: the real browser over setup's form on
// the sim machine, and the program it picks becoming the new entry or the
// menu's special program.
#include <gtest/gtest.h>

#include "browse/browse_program.h"
#include "formats/bytes.h"
#include "formats/menu_config.h"
#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

// A question's echoed answer stays 300 ms.
constexpr int kAnswerMs = 400;

// C: with T\HELLO.EXE and T\NOTES.TXT, and the real browser as
// C:\TQMENU\BROWSE.EXE.
void put_folder_and_browser(SetupRig& r) {
  r.rig.put_file("T/HELLO.EXE", "");
  r.rig.put_file("T/NOTES.TXT", "");
  r.put("BROWSE.EXE", "");
  r.exec.add_program("C:\\TQMENU\\BROWSE.EXE",
                     [](platform::Machine& m, const std::vector<std::string>&) {
                       return browse::run_browse_program(m);
                     });
}

// Setup over that C: and the keys up to F1 in the path field of a new
// main-menu entry.
struct PopupSetup : SetupRig {
  explicit PopupSetup(std::string_view typed_first = "") {
    put_folder_and_browser(*this);
    main_menu({{"Editor", "C:\\T\\HELLO.EXE"}});
    host.keys({"Down", "Enter"}).press("m").pause_ms(kAnswerMs).type(typed_first).press("F1");
  }
};

// The same C:, and the keys up to F1 in the configuration editor's special
// program field, which holds C:\OLD.EXE.
struct ConfigPopupSetup : SetupRig {
  ConfigPopupSetup() {
    put_folder_and_browser(*this);
    config.set_command("C:\\OLD.EXE");
    for (int i = 0; i < 6; ++i) host.press("Down");  // the configuration, the main screen's last
    host.keys({"Enter", "Enter", "F1"});
  }
};

// F1 in a field, then into T, the root's first entry: the browser's list of
// T over the form, started as browse.exe.
template <typename Rig>
void expect_the_browser_over_the_form(Rig& r) {
  r.host.keys({"Enter", "Down", "Down"});
  ASSERT_TRUE(r.run());
  EXPECT_EQ(r.text(2, 2, 9), "C:\\T\\*.* ") << r.dump();
  EXPECT_EQ(r.text(32, 6, 9), "HELLO.EXE");
  EXPECT_EQ(r.attr(32, 6), 0x3F);
  ASSERT_FALSE(r.exec.starts().empty());
  EXPECT_EQ(r.exec.starts().back().dos_path, "browse.exe");
}

TEST(SetupPopup, TheBrowserOpensOverTheForm) {
  PopupSetup r;
  expect_the_browser_over_the_form(r);
  EXPECT_EQ(r.text(23, 17, 7), "F1=Pop-") << "setup's form around the list";
}

TEST(SetupPopup, ThePickedProgramFillsTheFieldAndBecomesTheEntry) {
  PopupSetup r;
  r.host.keys({"Enter", "Down", "Down", "Enter"});
  ASSERT_TRUE(r.run());
  EXPECT_EQ(r.text(12, 10, 15), "C:\\T\\HELLO.EXE ") << r.dump();
  EXPECT_EQ(r.text(26, 9, 28), "Enter path for new program: ") << "the form is back";
  EXPECT_EQ(r.text(23, 17, 13), "F1=Pop-Up dir");
  EXPECT_EQ(r.machine.video.cursor_x(), 12);
  EXPECT_FALSE(r.file("TQDOS.INF"));
  ASSERT_FALSE(r.exec.starts().empty());
  EXPECT_EQ(r.exec.starts().back().dos_path, "browse.exe");

  PopupSetup added;
  added.host.keys({"Enter", "Down", "Down", "Enter"});
  added.host.press("Enter").type("Hi").press("Enter").press("Escape");
  ASSERT_TRUE(added.run());
  EXPECT_EQ(added.file("TQM.DAT"),
            menu_bytes({{"Editor", "C:\\T\\HELLO.EXE"}, {"Hi", "C:\\T\\HELLO.EXE"}}));
}

TEST(SetupPopup, EndingTheBrowserKeepsWhatWasTyped) {
  PopupSetup r("C:\\T\\H");
  r.host.keys({"F10"});
  ASSERT_TRUE(r.run());
  EXPECT_EQ(r.text(26, 9, 28), "Enter path for new program: ") << r.dump();
  EXPECT_EQ(r.text(12, 10, 7), "C:\\T\\H ");
  EXPECT_EQ(r.attr_run(12, 10, 57), 0x4F);
  EXPECT_EQ(r.machine.video.cursor_x(), 12) << "the cursor back at the field's start";
}

TEST(SetupPopup, F1OnTheSpecialProgramPathOpensTheBrowser) {
  ConfigPopupSetup r;
  expect_the_browser_over_the_form(r);
}

TEST(SetupPopup, ThePickedProgramBecomesTheSpecialProgram) {
  ConfigPopupSetup r;
  r.host.keys({"Enter", "Down", "Down", "Enter"});
  ASSERT_TRUE(r.run());
  EXPECT_EQ(r.text(15, 7, 15), "C:\\T\\HELLO.EXE ") << r.dump();
  EXPECT_EQ(r.attr_run(15, 7, 41), 0x4F);
  EXPECT_EQ(r.text(15, 6, 38), "Special program path (F3 key on menu):") << "the form is back";

  ConfigPopupSetup saved;
  saved.host.keys({"Enter", "Down", "Down", "Enter", "Enter"});
  ASSERT_TRUE(saved.run());
  const auto bytes = saved.file("TQM.CFG");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(formats::decode_config(formats::as_bytes(*bytes)).command_text(), "C:\\T\\HELLO.EXE");
}

}  // namespace
}  // namespace tq::setup::tests
