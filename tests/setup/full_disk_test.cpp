// A disk that takes no more bytes: every write of setup's menu files is
// checked, the failure shown, and the old file left whole.
#include <gtest/gtest.h>

#include <memory>

#include "platform/disk/host_dir.h"
#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

// Takes setup through removing and adding a menu entry while the host refuses the bytes, then
// checks the message and TQM.DAT. The rig lays out its files first and only then hands the machine
// a second Disk over the same drives. Both tests run their keys twice on fresh rigs: once stopping
// at the message, once with a further key that must lead back to the main menu.
constexpr int kAnswerMs = 400;

class FullDisk : public platform::HostFs {
 public:
  // Only write is replaced, so creating, opening and reading files still reach the host.
  platform::HostError write(int, std::span<const uint8_t>, size_t& written) override {
    written = 0;
    return platform::HostError::no_space;
  }
};

// The rig with its C: seen through a disk that is full.
struct FullDiskRig : SetupRig {
  // The base class is built before the member, so rig.disk.drives() can be read here.
  FullDiskRig()
      : full(rig.disk.drives(), std::make_shared<FullDisk>()) {
    rig.put_file("T/HELLO.EXE", "");
    main_menu({{"A", "C:\\T\\HELLO.EXE"}, {"B", "C:\\T\\HELLO.EXE"}});
    full.change_directory("\\TQMENU");
    machine.attach(full, exec);
  }
  platform::Disk full;
};

TEST(FullDisk, ARemovalThatCannotBeWrittenSaysSoAndKeepsTheFile) {
  FullDiskRig r;
  r.host.keys({"Down", "Down", "Enter"}).press("m").pause_ms(kAnswerMs);
  r.host.keys({"Enter", "y"});
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(16, 13, 29), "Cannot write the file TQM.DAT") << r.dump();
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\T\\HELLO.EXE"}, {"B", "C:\\T\\HELLO.EXE"}}));
  FullDiskRig after;
  after.host.keys({"Down", "Down", "Enter"}).press("m").pause_ms(kAnswerMs);
  after.host.keys({"Enter", "y", "x"});
  EXPECT_TRUE(after.run());
  // The bar starts on row 7 and moves two rows a Down: 7 + 2 * 2 = 11.
  EXPECT_EQ(after.main_bar_row(), 11) << after.dump();
}

TEST(FullDisk, AnEntryThatCannotBeAddedSaysSoAndKeepsTheFile) {
  FullDiskRig r;
  r.host.keys({"Down", "Enter"}).press("m").pause_ms(kAnswerMs);
  r.host.type("C:\\T\\HELLO.EXE").press("Enter").type("New").press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(16, 13, 29), "Cannot write the file TQM.DAT") << r.dump();
  EXPECT_EQ(r.file("TQM.DAT"), menu_bytes({{"A", "C:\\T\\HELLO.EXE"}, {"B", "C:\\T\\HELLO.EXE"}}));
  FullDiskRig after;
  after.host.keys({"Down", "Enter"}).press("m").pause_ms(kAnswerMs);
  after.host.type("C:\\T\\HELLO.EXE").press("Enter").type("New").press("Enter").press("x");
  EXPECT_TRUE(after.run());
  EXPECT_EQ(after.main_bar_row(), 9);
}

}  // namespace
}  // namespace tq::setup::tests
