// Setup's directory pop-up: F1 in a path field runs BROWSE.EXE from the
// current directory, takes the path it leaves in tqdos.inf and deletes the
// file. Over a fake browser, and over the real one on the same machine.
#include "common/directory_popup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "browse/browse_program.h"
#include "common/line_input.h"
#include "common/text_screen.h"
#include "platform/disk/disk.h"
#include "platform/sim/sim_disk_rig.h"

namespace tq::common {
namespace {

TEST(BrowserAnswer, TheFirstLineWhenItIsAPath) {
  const std::string longest(79, 'A');
  struct Case {
    std::string text;  // as read in text mode
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {"C:\\DOS\\EDIT.COM\n", "C:\\DOS\\EDIT.COM"},
      {"C:\\DOS\\EDIT.COM", "C:\\DOS\\EDIT.COM"},  // the end of the file ends the line
      {"C:\\A.EXE\r", "C:\\A.EXE"},
      {"C:\\A.EXE\nC:\\B.EXE\n", "C:\\A.EXE"},
      {"C:\\PROGRA~1\\\x82T\xC9.EXE\n", "C:\\PROGRA~1\\\x82T\xC9.EXE"},  // code page 437
      {longest + "\n", longest},
      {longest + "B\n", std::nullopt},  // cut short it would name another file
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"C:\\A\tB.EXE\n", std::nullopt},
      {"C:\\A\rDEL X.EXE\n", std::nullopt},
      {std::string("C:\\A\0B.EXE\n", 11), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(browser_answer(c.text), c.answer) << c.text;
}

// Setup's path field at (20, 10), 57 cells, over a sim machine whose
// current directory is C:\TQMENU; D: is a drive whose folder is gone.
struct PopupRig {
  PopupRig() {
    rig.put_file("TQMENU/SETUP.EXE", "");
    rig.put_file("TQMENU/BROWSE.EXE", "");
    std::filesystem::remove_all(rig.host_folder('D'));
    rig.disk.change_directory("C:\\TQMENU");
    input.set_text("C:\\OLD\\PATH.EXE");
    input.set_popup_hook(directory_popup(rig.machine));
  }
  // The browser as a fake that leaves `answer` (if any) in tqdos.inf.
  void fake_browser(std::optional<std::string> answer) {
    rig.exec.add_program("C:\\TQMENU\\BROWSE.EXE",
                         [this, answer](platform::Machine& m, const std::vector<std::string>&) {
                           ++browser_runs;
                           seen_stale = m.disk().exists("tqdos.inf");
                           if (answer)
                             m.disk().write_file("tqdos.inf", *answer, platform::FileMode::binary);
                           return 0;
                         });
  }
  // Draws the field as setup does and edits it with the pop-up flag on.
  bool edit() {
    for (int x = kX; x < kX + kLength; ++x) rig.machine.video.set_cell(x, kY, 0, 0x4F);
    rig.machine.console.set_text_attr(0x4F);
    rig.machine.console.gotoxy(kX, kY);
    rig.machine.console.write(input.text());
    rig.machine.console.gotoxy(kX, kY);
    input.set_popup_flag(true);
    return rig.run([&] { input.input_line(kLength, false, Echo::plain); });
  }
  std::string field(int n) const {
    std::string out;
    for (int x = kX; x < kX + n; ++x) out += static_cast<char>(rig.machine.video.char_at(x, kY));
    return out;
  }
  bool answer_file_left() const { return rig.file_bytes("TQMENU/TQDOS.INF").has_value(); }

  static constexpr int kX = 20, kY = 10, kLength = 57;
  platform::sim::SimDiskRig rig{"CD"};
  TextScreen screen{rig.machine, kSetupToolkit};
  LineInput input{screen, kSetupLineInput};
  int browser_runs = 0;
  bool seen_stale = false;
};

TEST(Popup, TheChosenPathBecomesTheFieldsText) {
  PopupRig p;
  p.fake_browser("C:\\DOS\\EDIT.COM\r\n");
  p.rig.host.keys({"Right", "Right", "F1"});
  ASSERT_TRUE(p.edit());
  EXPECT_EQ(p.browser_runs, 1);
  ASSERT_EQ(p.rig.exec.starts().size(), 1u);
  EXPECT_EQ(p.rig.exec.starts()[0].dos_path, "browse.exe") << "by its bare name";
  EXPECT_TRUE(p.rig.exec.starts()[0].args.empty());
  EXPECT_EQ(p.input.text(), "C:\\DOS\\EDIT.COM");
  EXPECT_EQ(p.field(16), "C:\\DOS\\EDIT.COM ");
  EXPECT_EQ(p.rig.machine.video.cursor_x(), PopupRig::kX);
  EXPECT_FALSE(p.answer_file_left());
}

TEST(Popup, NoAnswerKeepsTheOldText) {
  struct Case {
    const char* what;
    bool installed;
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {"the browser ended without a choice", true, std::nullopt},
      {"no browser at all", false, std::nullopt},
      {"an answer that is no path", true, "\r\n"},
      {"an answer too long for the field's buffer", true, std::string(85, 'X') + "\r\n"},
  };
  for (const auto& c : cases) {
    PopupRig p;
    if (c.installed) p.fake_browser(c.answer);
    p.rig.host.keys({"Right", "F1"});
    ASSERT_TRUE(p.edit()) << c.what;
    EXPECT_EQ(p.browser_runs, c.installed ? 1 : 0) << c.what;
    EXPECT_EQ(p.input.text(), "C:\\OLD\\PATH.EXE") << c.what;
    EXPECT_EQ(p.field(16), "C:\\OLD\\PATH.EXE ") << c.what;
    EXPECT_EQ(p.rig.machine.video.cursor_x(), PopupRig::kX) << c.what;
    EXPECT_FALSE(p.answer_file_left()) << c.what;
  }
}

TEST(Popup, AStaleAnswerIsNeverTaken) {
  PopupRig p;
  p.rig.put_file("TQMENU/TQDOS.INF", "C:\\STALE\\OLD.EXE\r\n");
  p.fake_browser(std::nullopt);
  p.rig.host.press("F1");
  ASSERT_TRUE(p.edit());
  EXPECT_FALSE(p.seen_stale) << "gone before the browser starts";
  EXPECT_EQ(p.input.text(), "C:\\OLD\\PATH.EXE");
  EXPECT_FALSE(p.answer_file_left());
}

TEST(Popup, TheRealBrowserOverTheCallersScreen) {
  PopupRig p;
  p.rig.put_file("DOS/EDIT.COM", "");
  p.rig.put_file("DOS/README.TXT", "");
  p.rig.exec.add_program("C:\\TQMENU\\BROWSE.EXE",
                         [](platform::Machine& m, const std::vector<std::string>&) {
                           return browse::run_browse_program(m);
                         });
  // Setup's own handling of disk errors, which the browser must give back.
  int setup_hook_calls = 0;
  p.rig.disk.set_critical_error_hook([&](const platform::CriticalError&) {
    ++setup_hook_calls;
    return platform::CriticalAction::fail;
  });
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) p.rig.machine.video.set_cell(x, y, 0xB0, 0x13);
  // F1; a look at the missing D: (no question, 0 entries) and back to C:;
  // into DOS, the first entry of the root; down to EDIT.COM; Enter.
  p.rig.host.press("F1").press("F1");
  for (int k = 0; k < 10; ++k) p.rig.host.press("Delete");
  p.rig.host.type("D:\\*.*").press("Enter").press("Enter");
  p.rig.host.press("F1");
  for (int k = 0; k < 10; ++k) p.rig.host.press("Delete");
  p.rig.host.type("C:\\*.*").press("Enter");
  p.rig.host.keys({"Enter", "Down", "Down", "Enter"});
  ASSERT_TRUE(p.edit());
  EXPECT_EQ(p.input.text(), "C:\\DOS\\EDIT.COM");
  EXPECT_EQ(p.field(16), "C:\\DOS\\EDIT.COM ");
  EXPECT_FALSE(p.answer_file_left());
  EXPECT_EQ(setup_hook_calls, 0) << "the browser's own hook answered for D:";
  // The rest of setup's screen is as it was.
  EXPECT_EQ(p.rig.machine.video.char_at(40, 5), 0xB0);
  EXPECT_EQ(p.rig.machine.video.attr_at(40, 5), 0x13);
  EXPECT_EQ(p.rig.machine.video.char_at(PopupRig::kX + PopupRig::kLength, PopupRig::kY), 0xB0);
  EXPECT_EQ(p.rig.disk.current_path(), "C:\\TQMENU");

  platform::FindState found;
  p.rig.disk.find_first("D:\\*.*", platform::attr::kDirectory, found);
  EXPECT_EQ(setup_hook_calls, 1) << "setup's hook is back";
}

}  // namespace
}  // namespace tq::common
