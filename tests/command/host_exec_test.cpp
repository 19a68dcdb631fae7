// The host loader with real processes: a probe program of ours installed on
// a temporary drive, host programs found on the host's PATH, files that
// cannot be loaded.
#include "platform/exec/host_exec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command/command_interpreter.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"
#include "platform/shared_page.h"
#include "platform/sim/sim_disk_rig.h"
#include "platform/sim/sim_host.h"

namespace tq::platform {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

class HostExecTest : public ::testing::Test {
 protected:
  HostExecTest() {
    fs::create_directories(c_folder() / "BIN");
    fs::create_directories(c_folder() / "SUB");
    fs::copy_file(EXEC_PROBE, c_folder() / "BIN" / "PROBE.EXE");
    // The report lies beside the C folder rather than inside it, so it is no file of drive C:.
    report_ = (fs::path(folder.path()) / "report.txt").string();
    ::setenv("PROBE_REPORT", report_.c_str(), 1);
    machine.attach(disk, exec);
  }
  // The environment belongs to the whole test process, so the variable must not outlast the
  // fixture whose folder it names.
  ~HostExecTest() override { ::unsetenv("PROBE_REPORT"); }

  fs::path c_folder() const { return fs::path(folder.path()) / "C"; }
  // The given permissions replace the file's mode, so owner_read leaves no execute bit. The
  // temporary stream closes at the end of its statement; Linux refuses to execute a file still
  // open for writing. The parent folder must already exist.
  void put(const std::string& relative, const std::string& bytes, fs::perms perms) {
    const auto path = c_folder() / relative;
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, perms);
  }
  // The probe's report as name=value pairs.
  std::map<std::string, std::string> report() const {
    std::map<std::string, std::string> out;
    std::ifstream in(report_);
    std::string line;
    while (std::getline(in, line)) {
      // Only the first = separates, so a value may hold more of them: arg1=exit=3 gives the name
      // arg1 and the value exit=3. A missing report gives an empty map.
      const auto eq = line.find('=');
      if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
  }

  // Members are built in this order and destroyed in reverse: the folder comes before the disk
  // that takes its path, and the page before the loader and the machine that use it.
  sim::TempFolder folder;
  Disk disk{DriveMap{{'C', (fs::path(folder.path()) / "C").string()}}};
  SharedPage page = SharedPage::create();
  int before = 0, after = 0;
  Args interpreted;
  HostExec exec{disk,
                page,
                {[this] { ++before; }, [this] { ++after; },
                 [this](const std::string& path, const Args& args) {
                   interpreted.push_back(path);
                   interpreted.insert(interpreted.end(), args.begin(), args.end());
                   // The fixed exit code 5 lets a test recognise a result that came from this
                   // callback and not from a process.
                   return ExecResult{true, 5};
                 },
                 {}}};
  sim::SimHost host;
  Machine machine{host, page.state()};

 private:
  std::string report_;
};

TEST_F(HostExecTest, AProgramOfOursSharesTheScreenAndTheDosView) {
  ASSERT_TRUE(page.is_shared());
  machine.video.set_char(1, 1, 'P');
  // The relative path below depends on this: from C:\SUB, ..\BIN\PROBE.EXE is C:\BIN\PROBE.EXE.
  ASSERT_EQ(disk.change_directory("\\SUB"), DosError::none);

  const auto result = exec.run("..\\BIN\\PROBE.EXE", {"exit=3", "screen=child", "cd=\\BIN", "a b"});

  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(result.exit_code, 3);
  auto seen = report();
  // Both sides are made canonical, because the temporary folder may be reached through a symbolic
  // link.
  const auto probe_host = fs::canonical(c_folder() / "BIN" / "PROBE.EXE").string();
  EXPECT_EQ(fs::canonical(seen["argv0"]).string(), probe_host) << "argument zero: the host path";
  EXPECT_EQ(seen["program"], "C:\\BIN\\PROBE.EXE");
  EXPECT_EQ(seen["arg0"], "C:\\BIN\\PROBE.EXE") << "the program's own DOS path";
  EXPECT_EQ(seen["arg1"], "exit=3");
  EXPECT_EQ(seen["arg4"], "a b") << "arguments pass as a vector";
  // Still C:\SUB although the probe was given cd=\BIN; that move shows only in the parent's
  // current path, checked further down.
  EXPECT_EQ(seen["dos_cwd"], "C:\\SUB");
  EXPECT_EQ(fs::canonical(seen["host_cwd"]), fs::canonical(c_folder() / "SUB"));
  EXPECT_EQ(seen["version"], "6.22");
  EXPECT_EQ(seen["screen_1_1"], "P") << "the child sees its parent's screen";
  EXPECT_EQ(seen["sigint"], "default");
  EXPECT_EQ(sim::row_text(machine.video, 2).substr(0, 5), "child") << "and the parent the child's";
  EXPECT_EQ(disk.current_path(), "C:\\BIN") << "the directory the child left";
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
}

// A host shell between two of ours may move elsewhere: the inner program
// begins where it stands, not in the DOS view handed to the shell.
TEST_F(HostExecTest, AProgramStartedThroughAHostShellBeginsWhereTheShellStands) {
  // The shell's exec replaces it with the probe in the same process, so the probe inherits the
  // folder the shell moved to.
  put("SUB/MOVE.SH", "#!/bin/sh\ncd ../BIN && exec ./PROBE.EXE\n", fs::perms::owner_all);
  ASSERT_EQ(disk.change_directory("\\SUB"), DosError::none);
  ASSERT_TRUE(exec.run("MOVE.SH", {}).loaded);
  EXPECT_EQ(report()["dos_cwd"], "C:\\BIN");
}

TEST_F(HostExecTest, TheParentIgnoresInterruptsWhileTheChildRuns) {
  // Without that, the SIGINT the probe sends would end this test program.
  const auto result = exec.run("C:\\BIN\\PROBE.EXE", {"interrupt"});
  EXPECT_TRUE(result.loaded);
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(HostExecTest, WhatIsNoHostExecutableCannotBeLoaded) {
  const auto rwx = fs::perms::owner_all;
  // The length is passed because the bytes contain zeros; without it the string would end before
  // the first one.
  put("DOS.EXE", std::string("MZ\x90\0\3\0", 6), rwx);  // a real DOS program
  // The literal is split because a hex escape takes every hex digit that follows, and the E of ELF
  // is one.
  put("PLAIN.EXE",
      "\x7f"
      "ELF but not executable",
      fs::perms::owner_read);
  put("README", "just text", rwx);
  for (const char* path :
       {"C:\\DOS.EXE", "C:\\PLAIN.EXE", "C:\\README", "C:\\NONE.EXE", "C:\\BIN", "Q:\\X.EXE"}) {
    // The question and the attempt must agree for each path, including a missing file, a folder
    // and a drive that is not mapped.
    EXPECT_FALSE(exec.can_load(path)) << path;
    EXPECT_FALSE(exec.run(path, {}).loaded) << path;
  }
  EXPECT_EQ(before, 0) << "the terminal is not given away for nothing";
}

TEST_F(HostExecTest, ScriptsRunAndBatchFilesGoToTheInterpreter) {
  put("EXIT7.SH", "#!/bin/sh\nexit 7\n", fs::perms::owner_all);
  EXPECT_TRUE(exec.can_load("C:\\EXIT7.SH"));
  const auto script = exec.run("C:\\EXIT7.SH", {});
  EXPECT_TRUE(script.loaded);
  EXPECT_EQ(script.exit_code, 7);

  // No GO.BAT was put on the drive: the loader hands the path on without needing the file, and the
  // callback's 5 comes back as the exit code.
  const auto batch = exec.run("C:\\GO.BAT", {"/Q"});
  const auto shell = exec.run("COMMAND.COM", {"/c", "D:"});
  EXPECT_EQ(batch.exit_code, 5);
  EXPECT_EQ(interpreted, (Args{"C:\\GO.BAT", "/Q", "COMMAND.COM", "/c", "D:"}));
  EXPECT_TRUE(shell.loaded);
}

// A bare name that no drive holds is looked for on the host's PATH; the
// line's words reach it as an argument vector, never through a shell.
TEST_F(HostExecTest, TheInterpreterFindsHostProgramsOnTheHostPath) {
  struct TextMirror final : command::ConsoleMirror {
    void write(std::string_view t) override { text += t; }
    std::string text;
  } out;
  command::CommandInterpreter shell(machine, &out);
  const auto status = shell.run_line("sh -c \"exit 4\"");
  EXPECT_TRUE(status.loaded) << out.text;
  EXPECT_EQ(status.exit_code, 4);
  // With sh -c, the first word after the script becomes $0, so $# counts only a;b and c, which
  // makes 2.
  const auto counted = shell.run_line("sh -c \"exit $#\" zero \"a;b\" c");
  EXPECT_EQ(counted.exit_code, 2) << "a ; in an argument is only text";
  EXPECT_FALSE(shell.run_line("no-such-program-anywhere").loaded);
  // The exact text also shows that the two earlier lines wrote no message to the mirror.
  EXPECT_EQ(out.text, "Bad command or file name\n");
}

}  // namespace
}  // namespace tq::platform
