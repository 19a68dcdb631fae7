// Two setups on one installation: what the other one changed between this
// one's picker and its confirmation is never overwritten; this one tells
// the user and shows the menu again, or leaves for the main screen when the
// submenu it works in has moved.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "formats/menu_config.h"
#include "platform/disk/host_dir.h"
#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

constexpr int kAnswerMs = 400;

// Runs the other setup just before this one takes the menu folder's lock,
// the last moment at which the other could get in first.
class OtherSetupFirst : public platform::HostFs {
 public:
  std::function<void()> other;
  platform::HostError lock_folder(const std::string& folder, int& fd) override {
    if (other) std::exchange(other, nullptr)();
    return HostFs::lock_folder(folder, fd);
  }
};

const Entries kMenu{{"A", "C:\\A.EXE"}, {"B", "*"}, {"C", "C:\\C.EXE"}, {"D", "*"}};

// `other` owns the installation; `self` works on it through a disk of its
// own over the same folder.
struct TwoSetups {
  TwoSetups() : shared(other.rig.disk.drives(), host, "") {
    other.main_menu(kMenu);
    other.rig.put_file("A.EXE", "");
    other.put("MENU1.DAT", "b\r\nC:\\B.EXE\r\n");
    other.put("MENU3.DAT", "d\r\nC:\\D.EXE\r\n");
    const auto config = formats::encode_config(other.config);
    other.put("TQM.CFG", std::string(config.begin(), config.end()));
    other.put("SETUP.EXE", "");
    shared.change_directory("\\TQMENU");
    self.machine.attach(shared, self.exec);
    // The other removes the main menu's first entry, renaming the files.
    other.host.keys({"Down", "Down", "Enter"}).press("m").pause_ms(kAnswerMs);
    other.host.keys({"Enter", "y"});
    host->other = [this] { other.run(); };
  }

  void expect_the_others_removal() const {
    EXPECT_EQ(other.file("TQM.DAT"), menu_bytes({{"B", "*"}, {"C", "C:\\C.EXE"}, {"D", "*"}}));
    EXPECT_EQ(other.file("MENU0.DAT"), "b\r\nC:\\B.EXE\r\n");
    EXPECT_EQ(other.file("MENU2.DAT"), "d\r\nC:\\D.EXE\r\n");
    EXPECT_FALSE(other.file("MENU1.DAT"));
    EXPECT_FALSE(other.file("MENU3.DAT"));
  }

  SetupRig other;
  SetupRig self;
  std::shared_ptr<OtherSetupFirst> host = std::make_shared<OtherSetupFirst>();
  platform::Disk shared;
};

TEST(TwoSetups, AMainMenuChangedMeanwhileIsShownAgainNotOverwritten) {
  struct Case {
    const char* what;
    int main_choice_downs;  // 2 removing, 5 editing
    std::initializer_list<std::string_view> keys;
  };
  const Case cases[] = {
      {"removing C", 2, {"Down", "Down", "Enter", "y"}},
      {"editing A", 5, {"Enter", "Enter", "Enter", "y"}},
  };
  for (const Case& c : cases) {
    TwoSetups t;
    for (int i = 0; i < c.main_choice_downs; ++i) t.self.host.press("Down");
    t.self.host.press("Enter").press("m").pause_ms(kAnswerMs);
    t.self.host.keys(c.keys).pause_ms(kAnswerMs);
    EXPECT_TRUE(t.self.run());
    EXPECT_EQ(t.self.text(16, 13, 49), "The menu was changed meanwhile and is shown again")
        << c.what << "\n" << t.self.dump();
    t.expect_the_others_removal();
    // Dismissed, the picker shows the menu as the other left it.
    TwoSetups after;
    for (int i = 0; i < c.main_choice_downs; ++i) after.self.host.press("Down");
    after.self.host.press("Enter").press("m").pause_ms(kAnswerMs);
    after.self.host.keys(c.keys).pause_ms(kAnswerMs).press("x");
    EXPECT_TRUE(after.self.run());
    EXPECT_EQ(after.self.text(7, 4, 1), "B") << c.what << "\n" << after.self.dump();
    after.expect_the_others_removal();
  }
}

// The submenu D was picked as slot 3; the other's removal gave its file
// the number 2. Nothing is written under the old number.
TEST(TwoSetups, ASubmenuWhoseEntryMovedMeanwhileIsNotWritten) {
  TwoSetups t;
  t.self.host.keys({"Down", "Down", "Enter"}).press("s").pause_ms(kAnswerMs);
  t.self.host.keys({"Down", "Down", "Down", "Enter"});  // D in the main menu's picker
  t.self.host.keys({"Enter", "y"});                     // its only entry
  EXPECT_TRUE(t.self.run());
  EXPECT_EQ(t.self.text(16, 13, 42), "The submenu was moved or removed meanwhile")
      << t.self.dump();
  t.expect_the_others_removal();
}

}  // namespace
}  // namespace tq::setup::tests
