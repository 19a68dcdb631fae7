// The tqm command as the user runs it, without a terminal: its output comes
// on standard output, its complaints on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sim/sim_disk_rig.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out, err;
};

std::string read_all(int fd) {
  std::string text;
  char buf[4096];
  for (;;) {
    const auto got = ::read(fd, buf, sizeof buf);
    if (got <= 0) break;
    text.append(buf, static_cast<size_t>(got));
  }
  ::close(fd);
  return text;
}

class TqmTest : public ::testing::Test {
 protected:
  fs::path c() const { return fs::path(folder.path()) / "C"; }
  void put(const std::string& relative, const std::string& bytes, bool executable = false) {
    const auto path = c() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    if (executable) fs::permissions(path, fs::perms::owner_all);
  }

  // tqm with `args`, standing in `cwd`, with C: mapped on the test folder
  // and nothing to read.
  Outcome tqm(std::vector<std::string> args, const fs::path& cwd) {
    fs::create_directories(c());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (!std::string_view(*e).starts_with("TQ_")) env.emplace_back(*e);
    env.push_back("TQ_DRIVES=C=" + c().string());
    args.insert(args.begin(), TQM_BINARY);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2], err[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    Outcome run;
    run.out = read_all(out[0]);
    run.err = read_all(err[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
      run.code = WEXITSTATUS(status);
    return run;
  }

  tq::platform::sim::TempFolder folder;
};

TEST_F(TqmTest, RunsOneLineFromTheDosPathOfTheCurrentFolder) {
  put("TQMENU/.keep", "");
  const struct {
    std::vector<std::string> args;
    fs::path cwd;
    int code;
    std::string out;
  } cases[] = {
      {{"--run", "ECHO hello  there"}, c(), 0, "hello  there\n"},
      {{"--run", "CD"}, c() / "TQMENU", 0, "C:\\TQMENU\n"},
      {{"--run", "CD"}, fs::path(folder.path()), 0, "C:\\\n"},  // on no drive: C:\ .
      {{"--run", "sh -c \"exit 3\""}, c(), 3, ""},
      {{"--run", "NOSUCH /X"}, c(), 1, "Bad command or file name\n"},
  };
  for (const auto& k : cases) {
    const auto run = tqm(k.args, k.cwd);
    EXPECT_EQ(run.code, k.code) << k.args[1] << "\n" << run.err;
    EXPECT_EQ(run.out, k.out) << k.args[1];
  }
}

TEST_F(TqmTest, RunsTheMenuLoopOfTqmBat) {
  put("TQM.BAT", "ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n");
  // A menu that hands two programs over through tqsys.bat, then leaves.
  put("TQMENU/TQMENU.EXE",
      "#!/bin/sh\n"
      "n=$(cat runs 2>/dev/null || echo 0); n=$((n+1)); echo $n > runs\n"
      "echo \"menu $n in $TQ_CWD\"\n"
      "if [ $n -lt 3 ]; then\n"
      "  printf ' ECHO OFF     \\r\\nC:\\r\\ncd\\\\WORK\\r\\ncall JOB.BAT "
      "%d\\r\\nC:\\r\\ncd\\\\\\r\\n"
      "tqm\\r\\n' $n > tqsys.bat\n"
      "else printf '\\r\\n' > tqsys.bat; fi\n",
      true);
  put("WORK/JOB.BAT", "ECHO job %1\r\nCD\r\n");
  const auto run = tqm({}, fs::path(folder.path()));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "\nC:\\>ECHO OFF\n"
            "menu 1 in C:\\TQMENU\n"
            "job 1\nC:\\WORK\n"
            "menu 2 in C:\\TQMENU\n"
            "job 2\nC:\\WORK\n"
            "menu 3 in C:\\TQMENU\n");
}

TEST_F(TqmTest, SaysHowToInstallWithoutATqmBat) {
  const auto run = tqm({}, fs::path(folder.path()));
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("no TQM.BAT in the root of drive C:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("tqm --demo"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("C:\\TQM.BAT"), std::string::npos) << run.err;
}

TEST_F(TqmTest, OptionsAndTheirMistakes) {
  const auto version = tqm({"--version"}, c());
  EXPECT_EQ(version.code, 0);
  EXPECT_TRUE(version.out.starts_with("tqm ")) << version.out;
  EXPECT_NE(tqm({"--help"}, c()).out.find("--run \"LINE\""), std::string::npos);
  EXPECT_EQ(tqm({"--bogus"}, c()).code, 2);
  EXPECT_EQ(tqm({"--run"}, c()).code, 2);
}

}  // namespace
