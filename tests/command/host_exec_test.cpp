// The host loader with real processes: a probe program of ours installed on
// a temporary drive, host programs found on the host's PATH, files that
// cannot be loaded.
#include "platform/exec/host_exec.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command/command_interpreter.h"
#include "platform/exec/session_reaper.h"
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
                   return ExecResult{true, 5};
                 },
                 {},
                 {},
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
  put("DOS.EXE", std::string("MZ\x90\0\3\0", 6), rwx);  // a DOS program, and no engine
  put("PLAIN.EXE",
      "\x7f"
      "ELF but not executable",
      fs::perms::owner_read);
  put("README", "just text", rwx);
  for (const char* path :
       {"C:\\DOS.EXE", "C:\\PLAIN.EXE", "C:\\README", "C:\\NONE.EXE", "C:\\BIN", "Q:\\X.EXE"}) {
    EXPECT_FALSE(exec.can_load(path)) << path;
    EXPECT_FALSE(exec.run(path, {}).loaded) << path;
  }
  EXPECT_EQ(before, 0) << "the terminal is not given away for nothing";
}

// The loader decides by the file: DOS programs go to the DOS engine (here
// the probe stands in for it), host programs and scripts keep their way
// whatever their DOS names.
TEST_F(HostExecTest, DosProgramsGoToTheDosEngineAndHostProgramsKeepTheirWay) {
  ::setenv(kDosEngineVariable, EXEC_PROBE, 1);
  HostExec with_engine{disk, page, {}};
  ::unsetenv(kDosEngineVariable);
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  put("MZ.EXE", std::string("MZ\x90\0\3\0", 6), rw);
  put("ZM.EXE", std::string("ZM\x90\0\3\0", 6), rw);
  put("RAW.COM", std::string("\xB4\x4C\xCD\x21", 4), fs::perms::owner_all);
  put("TEXT.EXE", "not a program", fs::perms::owner_all);
  put("SCRIPT.COM", "#!/bin/sh\nexit 4\n", fs::perms::owner_all);
  put("NOEXEC.COM", "#!/bin/sh\nexit 4\n", rw);
  fs::copy_file(EXEC_PROBE, c_folder() / "TQMENU.EXE");
  const struct {
    const char* path;
    bool loads;
    const char* started;  // the program the probe ran as: "" when it is the probe itself
  } cases[] = {
      {"C:\\MZ.EXE", true, "C:\\MZ.EXE"},
      {"C:\\ZM.EXE", true, "C:\\ZM.EXE"},
      {"C:\\RAW.COM", true, "C:\\RAW.COM"},
      {"C:\\TEXT.EXE", false, ""},
      {"C:\\NOEXEC.COM", false, ""},
      {"C:\\TQMENU.EXE", true, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.path);
    EXPECT_EQ(with_engine.can_load(k.path), k.loads);
    fs::remove(fs::path(folder.path()) / "report.txt");
    const auto result = with_engine.run(k.path, {"x"});
    EXPECT_EQ(result.loaded, k.loads);
    if (!k.loads) continue;
    auto seen = report();
    if (*k.started) {
      EXPECT_EQ(fs::canonical(seen["argv0"]), fs::canonical(EXEC_PROBE));
      EXPECT_EQ(seen["arg1"], k.started);
      EXPECT_EQ(seen["arg2"], "x");
      EXPECT_EQ(seen["program"], k.started);
    } else {
      EXPECT_EQ(seen["arg0"], k.path) << "started as itself";
      EXPECT_EQ(seen["arg1"], "x");
    }
  }
  const auto script = with_engine.run("C:\\SCRIPT.COM", {});
  EXPECT_TRUE(script.loaded);
  EXPECT_EQ(script.exit_code, 4) << "a script named like a DOS program runs as a script";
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

// The loader's own variables, as an earlier program of ours left them in
// this process's environment, reach a child once and fresh: a shell would
// show only one of two, the child's own block holds both.
TEST_F(HostExecTest, AChildGetsEachVariableOfTheDosViewOnceAndFresh) {
  const char* const own[] = {"TQ_SHARED", "TQ_DRIVES",      "TQ_DRIVE",   "TQ_CWD",
                             "TQ_DOS_VERSION", "TQ_PATH", "TQ_PROGRAM", "TQ_WRITE_PROTECTED"};
  std::map<std::string, std::optional<std::string>> kept;
  for (const char* name : own) {
    const char* value = std::getenv(name);
    kept[name] = value ? std::optional<std::string>(value) : std::nullopt;
    ::setenv(name, "stale", 1);
  }
  put("ENV.SH", "#!/bin/sh\ncat /proc/$$/environ > ENV.BIN\n", fs::perms::owner_all);
  const auto result = exec.run("C:\\ENV.SH", {});
  for (const auto& [name, value] : kept)
    value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  ASSERT_TRUE(result.loaded);
  std::ifstream in(c_folder() / "ENV.BIN", std::ios::binary);
  std::map<std::string, std::vector<std::string>> values;
  for (std::string entry; std::getline(in, entry, '\0');) {
    const auto eq = entry.find('=');
    if (entry.starts_with("TQ_") && eq != std::string::npos)
      values[entry.substr(0, eq)].push_back(entry.substr(eq + 1));
  }
  for (const auto& [name, seen] : values) {
    EXPECT_EQ(seen.size(), 1u) << name;
    for (const std::string& value : seen) EXPECT_NE(value, "stale") << name;
  }
  EXPECT_FALSE(values.contains("TQ_WRITE_PROTECTED")) << "no drive is write-protected";
  EXPECT_EQ(values["TQ_PROGRAM"], std::vector<std::string>{"C:\\ENV.SH"});
}

// Our programs ignore SIGXFSZ (a write past the size limit then fails and
// is reported); a program they start gets it at its default, as from a
// shell.
TEST_F(HostExecTest, AChildGetsTheSignalsOurProgramsIgnoreAtTheirDefaults) {
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  put("XFSZ.SH", "#!/bin/sh\nkill -XFSZ $$\nexit 5\n", fs::perms::owner_all);
  const auto result = exec.run("C:\\XFSZ.SH", {});
  ::sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_TRUE(result.loaded);
  EXPECT_EQ(result.exit_code, 128 + SIGXFSZ);
}

// A child that stops (the user stopped the job) stops the loader with it,
// so that the user's shell sees the job stop; continued, the loader
// continues the child, which then ends as it would have.
TEST(WaitForChild, AStoppedChildStopsTheLoaderAndGoesOnWhenItIsContinued) {
  const pid_t loader = ::fork();
  ASSERT_GE(loader, 0);
  if (loader == 0) {
    ::setpgid(0, 0);  // so that the test can end it and its child at once
    const pid_t child = ::fork();
    if (child == 0) {
      ::raise(SIGSTOP);
      ::_exit(7);
    }
    const int status = wait_for_child(child);
    ::_exit(status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 99);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(loader, &status, WUNTRACED), loader);
  EXPECT_TRUE(WIFSTOPPED(status)) << "the loader stopped with its child";
  ::kill(loader, SIGCONT);
  // A child left stopped would keep the loader waiting: a deadline.
  pid_t done = 0;
  for (int k = 0; k < 2000 && (done = ::waitpid(loader, &status, WNOHANG)) == 0; ++k) ::usleep(10000);
  if (done == 0) {
    ::kill(-loader, SIGKILL);
    ::waitpid(loader, &status, 0);
  }
  ASSERT_EQ(done, loader) << "the continued loader never ended: its child stayed stopped";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
}

// Redirections and pipes reach host programs as their standard input and
// output; a program ended by a signal says which.
TEST_F(HostExecTest, HostProgramsGetTheLinesRedirectionsAndPipes) {
  struct Quiet final : command::ConsoleMirror {
    void write(std::string_view t) override { text += t; }
    std::string text;
  } out;
  command::CommandInterpreter shell(machine, &out);
  put("IN.TXT", "from a file\n", fs::perms::owner_read | fs::perms::owner_write);
  const auto read = [&](const char* name) {
    std::ifstream in(c_folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  shell.run_line("sh -c \"echo out; cat\" < IN.TXT > OUT.TXT");
  shell.run_line("ECHO Piped | sh -c \"tr a-z A-Z\" | sh -c \"cat; echo end\" >> OUT.TXT");
  EXPECT_EQ(read("OUT.TXT"), "out\nfrom a file\nPIPED \r\nend\n");
  shell.run_line("sh -c \"echo lost\" > NUL");
  EXPECT_EQ(out.text, "");
  const auto ended = shell.run_line("sh -c \"kill -TERM $$\"");
  EXPECT_TRUE(ended.loaded);
  EXPECT_EQ(ended.signal, SIGTERM);
  EXPECT_EQ(exec.standard_files().output.kind, StandardStream::Kind::console);
}

// A starter killed outright leaves no program running. Three processes:
// the session (a fork of the test, made the session's reaper), the starter
// (the loader) and its program, a script that stands in for an editor. The
// program hears of its starter's end as of a hangup and ends; one that
// ignores the hangup comes to the reaper, which ends it with the session.
TEST_F(HostExecTest, AProgramEndsWithItsStarterOrWithTheSession) {
  enum Failure { kNoReaper = 10, kNeverStarted, kLeftRunning, kEndedOtherwise, kEndedEarly,
                 kOutlivedTheSession };
  const struct Case {
    const char* name;
    const char* script;
    bool hears_hangup;
  } cases[] = {
      {"an ordinary program", "#!/bin/sh\necho $$ >\"$PROGRAM_PID\"\nexec sleep 30\n", true},
      {"one that ignores the hangup",
       "#!/bin/sh\ntrap '' HUP\necho $$ >\"$PROGRAM_PID\"\nexec sleep 30\n", false},
  };
  const std::string pid_file = (fs::path(folder.path()) / "program.pid").string();
  ::setenv("PROGRAM_PID", pid_file.c_str(), 1);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    fs::remove(pid_file);
    put("BIN/EDIT.SH", k.script, fs::perms::owner_all);
    const pid_t session = ::fork();
    ASSERT_GE(session, 0);
    if (session == 0) {
      if (!become_session_reaper()) ::_exit(kNoReaper);
      const pid_t starter = ::fork();
      if (starter == 0) {
        exec.run("\\BIN\\EDIT.SH", {});
        ::_exit(0);
      }
      pid_t program = 0;
      for (int i = 0; i < 1000 && program <= 0; ++i) {
        ::usleep(10'000);
        std::ifstream(pid_file) >> program;
      }
      if (program <= 0) ::_exit(kNeverStarted);
      ::kill(starter, SIGKILL);
      ::waitpid(starter, nullptr, 0);
      if (!k.hears_hangup) {
        ::usleep(200'000);
        if (::kill(program, 0) != 0) ::_exit(kEndedEarly);
        end_every_child(SIGHUP, 200);
        const bool gone = ::kill(program, 0) != 0 && errno == ESRCH;
        ::_exit(gone && ::waitpid(-1, nullptr, WNOHANG) < 0 ? 0 : kOutlivedTheSession);
      }
      int status = 0;
      pid_t done = 0;
      for (int i = 0; i < 1000 && (done = ::waitpid(program, &status, WNOHANG)) == 0; ++i)
        ::usleep(10'000);
      if (done != program) {
        ::kill(program, SIGKILL);
        ::_exit(kLeftRunning);
      }
      ::_exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP ? 0 : kEndedOtherwise);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(session, &status, 0), session);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: no reaper, 11: never started, 12: left running, 13: ended otherwise, "
           "14: ended before the session, 15: outlived the session";
  }
  ::unsetenv("PROGRAM_PID");
}

}  // namespace
}  // namespace tq::platform
