// tqsys.bat that cannot be written: at every step of the write in turn (a
// full disk at a write, a device error at the close, a refused rename; a
// hand-off file is not flushed to the device) the choice made before never
// runs, the failure is told with the low tone and no temporary file is
// left. A launch that fails leaves the menu where it was (a box tells it);
// F10 still leaves, saying why its batch is missing.
#include <gtest/gtest.h>

#include "menu_rig.h"

namespace tq::menu::tests {
namespace {

using Step = platform::sim::FailingHostFs::Step;

const std::string kEarlierChoice =
    crlf(" ECHO OFF     \nC:\ncd\\OLD\nOLD.EXE\nC:\ncd\\\ntqm\n");

struct Way {
  const char* what;
  std::vector<std::string_view> keys;
  bool stays;  // the menu goes on
};

TEST(TqsysFailure, EveryFailedStepIsToldAndLeavesNoEarlierChoice) {
  const Way ways[] = {{"a launch", {"Enter"}, true}, {"F10", {"F10"}, false}};
  const Step steps[] = {Step::write, Step::close, Step::rename};
  for (const Way& way : ways) {
    // How many calls of each step one good run makes.
    MenuRig counted;
    counted.main_menu({{"Word Perfect", "C:\\WP51\\WP.EXE"}});
    for (auto key : way.keys) counted.host.press(key);
    counted.rig.host_fs->count_only();
    ASSERT_FALSE(counted.run());
    for (Step step : steps) {
      const int calls = counted.rig.host_fs->calls(step);
      ASSERT_GE(calls, 1) << way.what;
      for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE(std::string(way.what) + ", step " + std::to_string(static_cast<int>(step)) +
                     ", call " + std::to_string(n));
        MenuRig r;
        r.main_menu({{"Word Perfect", "C:\\WP51\\WP.EXE"}});
        r.put("TQSYS.BAT", kEarlierChoice);
        for (auto key : way.keys) r.host.press(key);
        r.rig.host_fs->fail_at(step, n);
        EXPECT_EQ(r.run(), way.stays);
        EXPECT_TRUE(r.rig.host_fs->failed());
        EXPECT_FALSE(r.tqsys()) << "no tqsys.bat: nothing runs, or the loop ends at the prompt";
        if (way.stays)
          EXPECT_NE(r.rig.dump(12, 14).find("Cannot write TQSYS.BAT"), std::string::npos) << r.dump();
        else
          EXPECT_EQ(r.host.stderr_output(), "Cannot write TQSYS.BAT\n");
        ASSERT_FALSE(r.host.tones().empty());
        EXPECT_EQ(r.host.tones().back().hz, 60);
        EXPECT_TRUE(r.rig.temporary_files().empty());
      }
    }
  }
}

}  // namespace
}  // namespace tq::menu::tests
