// The DOS error question: a drive that is not ready, retried on Y and
// leaving setup on N, the failing call let fail first.
#include <gtest/gtest.h>

#include <filesystem>

#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

constexpr int kAnswerMs = 400;

// Adding to the main menu a program on D:, whose folder is gone: the drive
// is not ready.
struct NotReadyRig : SetupRig {
  NotReadyRig() : SetupRig("CD") {
    main_menu({{"A", "C:\\A.EXE"}});
    std::filesystem::remove_all(rig.host_folder('D'));
    host.keys({"Down", "Enter"}).press("m").pause_ms(kAnswerMs);
    host.type("D:\\WP.EXE").press("Enter");
  }
};

int dos_error_tones(const SetupRig& r) {
  int n = 0;
  for (const auto& t : r.host.tones()) n += t.hz == 1000 && t.ms == 200;
  return n;
}

TEST(DosError, TheQuestionComesWithAToneInItsBox) {
  NotReadyRig r;
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(23, 13, 35), "DOS error, retry operation? (Y/N): ") << r.dump();
  EXPECT_EQ(r.ch(10, 11), 0xDA);
  EXPECT_EQ(dos_error_tones(r), 1);
  EXPECT_TRUE(r.state->critical_error);
}

TEST(DosError, YesRetriesUntilTheDriveIsThereNoLeavesSetup) {
  NotReadyRig r;
  // Escape and F9 are no answer here; each Y tries the drive again.
  r.host.keys({"Escape", "F9", "y"}).pause_ms(kAnswerMs).press("Y").pause_ms(kAnswerMs);
  r.host.press("n").pause_ms(kAnswerMs);
  EXPECT_FALSE(r.run());
  EXPECT_EQ(r.exit_code(), 0);
  EXPECT_EQ(dos_error_tones(r), 3);
  EXPECT_EQ(r.attr_run(1, 13, 80), 0x07);
  EXPECT_EQ(r.text(23, 13, 3), "   ");
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\A.EXE"}}));
}

}  // namespace
}  // namespace tq::setup::tests
