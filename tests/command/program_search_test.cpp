// The program search over real folders: the order of the tries, and each
// folder of the DOS PATH read once for all the names tried in it.
#include "platform/command/program_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "../disk/disk_fixture.h"
#include "platform/disk/disk.h"
#include "platform/disk/host_dir.h"
#include "platform/exec/exec.h"
#include "platform/sim/sim_disk_rig.h"

namespace tq::platform::command {
namespace {

namespace fs = std::filesystem;
using platform::CountingHost;

// Loads every file the disk can find, as the host loader asks.
class DiskLoader : public Exec {
 public:
  DiskLoader(Disk& disk, std::string path) : disk_(disk), path_(std::move(path)) {}
  DosVersion dos_version() const override { return {}; }
  ExecResult run(const std::string&, const std::vector<std::string>&) override { return {}; }
  bool can_load(const std::string& dos_path) override {
    return disk_.host_path(dos_path).has_value();
  }
  std::string search_path() const override { return path_; }

 private:
  Disk& disk_;
  std::string path_;
};

TEST(ProgramSearch, EachFolderIsReadOnceForAllItsTries) {
  sim::TempFolder temp;
  const fs::path c = fs::path(temp.path()) / "C";
  for (const char* dir : {"A", "B", "C"}) fs::create_directories(c / dir);
  std::ofstream(c / "B" / "TOOL.BAT") << "";
  std::ofstream(c / "C" / "TOOL.EXE") << "";
  std::ofstream(c / "C" / "a long name for a tool.exe") << "";
  // Folders nobody is writing to, so the disk may keep what it read.
  for (const fs::path& folder : {c, c / "A", c / "B", c / "C"})
    fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  auto host = std::make_shared<CountingHost>();
  Disk disk(DriveMap{{'C', c.string()}}, host);
  DiskLoader loader(disk, "C:\\A;C:\\B;C:\\C");

  EXPECT_EQ(find_program(disk, loader, "tool"), (FoundProgram{ProgramKind::batch, "C:\\B\\TOOL.BAT"}));
  EXPECT_EQ(find_program(disk, loader, "tool.exe"),
            (FoundProgram{ProgramKind::program, "C:\\C\\TOOL.EXE"}));
  EXPECT_EQ(find_program(disk, loader, "a_long~1.exe"),
            (FoundProgram{ProgramKind::program, "C:\\C\\A_LONG~1.EXE"}));
  EXPECT_EQ(find_program(disk, loader, "nothing"), std::nullopt);
  for (const fs::path& folder : {c, c / "A", c / "B", c / "C"})
    EXPECT_EQ(host->lists[folder.string()], 1) << folder;
}

// A name without an extension is tried as .COM, .EXE and .BAT, in that
// order, then as it stands (a host program without one).
TEST(ProgramSearch, ABareNameTriesComExeBatThenTheNameItself) {
  sim::TempFolder temp;
  const fs::path c = fs::path(temp.path()) / "C";
  fs::create_directories(c);
  Disk disk(DriveMap{{'C', c.string()}});
  DiskLoader loader(disk, "");
  const struct {
    const char* file;
    FoundProgram found;
  } tries[] = {{"TOOL.COM", {ProgramKind::program, "C:\\TOOL.COM"}},
               {"TOOL.EXE", {ProgramKind::program, "C:\\TOOL.EXE"}},
               {"TOOL.BAT", {ProgramKind::batch, "C:\\TOOL.BAT"}},
               {"TOOL", {ProgramKind::program, "C:\\TOOL"}}};
  for (const auto& t : tries) std::ofstream(c / t.file) << "";
  // Each removed in turn lets the next one be found.
  for (const auto& t : tries) {
    EXPECT_EQ(find_program(disk, loader, "tool"), t.found) << t.file;
    fs::remove(c / t.file);
  }
}

}  // namespace
}  // namespace tq::platform::command
