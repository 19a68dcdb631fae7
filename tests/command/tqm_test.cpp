// The tqm command as the user runs it, without a terminal: its output comes
// on standard output, its complaints on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../disk/disk_fixture.h"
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
  // `extra` adds to the environment or, with a "TQ_DRIVES=" of its own,
  // replaces the mapping.
  Outcome tqm(std::vector<std::string> args, const fs::path& cwd,
              const std::vector<std::string>& extra = {}, const std::string& binary = TQM_BINARY) {
    int out[2], err[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    const pid_t pid = start(std::move(args), cwd, extra, binary, out, err);
    ::close(out[1]);
    ::close(err[1]);
    Outcome run;
    run.out = read_all(out[0]);
    run.err = read_all(err[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
      run.code = WEXITSTATUS(status);
    return run;
  }

  // Starts tqm as tqm() runs it, its output into the pipes `out` and `err`;
  // the process id, or 0 when it could not start.
  pid_t start(std::vector<std::string> args, const fs::path& cwd,
              const std::vector<std::string>& extra, const std::string& binary, int out[2],
              int err[2]) {
    fs::create_directories(c());
    const auto set_in_extra = [&](std::string_view entry) {
      for (const auto& e : extra)
        if (entry.starts_with(e.substr(0, e.find('=') + 1))) return true;
      return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (!std::string_view(*e).starts_with("TQ_") && !set_in_extra(*e)) env.emplace_back(*e);
    if (!set_in_extra("TQ_DRIVES=")) env.push_back("TQ_DRIVES=C=" + c().string());
    env.insert(env.end(), extra.begin(), extra.end());
    args.insert(args.begin(), binary);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
  }

  // A folder for XDG_RUNTIME_DIR, private as a login's is.
  fs::path runtime() {
    const fs::path run = fs::path(folder.path()) / "run";
    if (fs::create_directories(run)) fs::permissions(run, fs::perms::owner_all);
    return run;
  }

  tq::platform::sim::TempFolder folder;
  // What tqm reads as typed keys.
  std::string input = "/dev/null";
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

// A DOS program on a drive runs in the DOS engine beside tqm; its exit
// code is the batch file's, and what it cannot do is said on one line.
TEST_F(TqmTest, RunsDosProgramsWithTheirExitCode) {
  put("RUN.BAT", "@ECHO OFF\r\nHELLO\r\n");
  for (const char* name : {"HELLO.COM", "NEEDS.COM"})
    fs::copy_file(fs::path(DOS_PROGRAMS) / name, c() / name);
  const auto hello = tqm({"--run", "RUN"}, c());
  EXPECT_EQ(hello.code, 7) << hello.err;
  EXPECT_EQ(hello.out, "Hello from DOS\r\nThrough a handle\r\n");
  const auto needs = tqm({"--run", "NEEDS 1"}, c());
  EXPECT_EQ(needs.code, 255);
  EXPECT_EQ(needs.err,
            "This DOS program needs INT 10h function 00h mode 13h (graphics), which tqm does not "
            "provide\n");
}

// A DOS program's standard input and output follow the batch line's
// redirections and pipes, beside host programs; the pipe's files go.
TEST_F(TqmTest, DosProgramsTakeRedirectionsAndPipes) {
  put("IN.TXT", "dos\rfrom a file\r\n");
  for (const char* name : {"HELLO.COM", "UPPER.COM"})
    fs::copy_file(fs::path(DOS_PROGRAMS) / name, c() / name);
  // UPPER's first line is read with 0Ah, which ends at a CR and echoes; a
  // line feed after the CR is the next read's, as on DOS.
  put("RUN.BAT",
      "@ECHO OFF\r\nUPPER < IN.TXT > OUT.TXT\r\nHELLO | UPPER >> OUT.TXT\r\n"
      "HELLO > NUL\r\nIF ERRORLEVEL 7 HELLO | tr a-z A-Z\r\n");
  const auto run = tqm({"--run", "RUN"}, c());
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "HELLO FROM DOS\r\nTHROUGH A HANDLE\r\n");
  std::ifstream in(c() / "OUT.TXT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "dos\r[dos]\r\nFROM A FILE\r\n"
            "Hello from DOS\r[Hello from DOS]\r\n\nTHROUGH A HANDLE\r\n");
  for (const auto& entry : fs::directory_iterator(c()))
    EXPECT_NE(entry.path().extension(), ".$$$") << entry.path();
}

TEST_F(TqmTest, RunsTheMenuLoopOfTqmBat) {
  put("TQM.BAT", "ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n");
  // A menu that hands two programs over through tqsys.bat, then leaves; the
  // session's tqsys.bat is in the folder that TQ_HANDOFF names.
  put("TQMENU/TQMENU.EXE",
      "#!/bin/sh\n"
      "n=$(cat runs 2>/dev/null || echo 0); n=$((n+1)); echo $n > runs\n"
      "echo \"menu $n in $TQ_CWD\"\n"
      "if [ $n -lt 3 ]; then\n"
      "  printf ' ECHO OFF     \\r\\nC:\\r\\ncd\\\\WORK\\r\\ncall JOB.BAT "
      "%d\\r\\nC:\\r\\ncd\\\\\\r\\n"
      "tqm\\r\\n' $n > \"$TQ_HANDOFF/TQSYS.BAT\"\n"
      "else printf '\\r\\n' > \"$TQ_HANDOFF/TQSYS.BAT\"; fi\n",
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

// Ctrl-C and Y to "Terminate batch job" stop the batch files, and the menu
// comes again: the session is not left past the exit password. The first
// menu hands over a loop that only Ctrl-C ends; the second leaves.
TEST_F(TqmTest, StoppingTheBatchFilesBringsTheMenuBack) {
  put("TQM.BAT", "ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n");
  put("TQMENU/TQMENU.EXE",
      "#!/bin/sh\n"
      "n=$(cat runs 2>/dev/null || echo 0); n=$((n+1)); echo $n > runs\n"
      "echo \"menu $n\"\n"
      "if [ $n -lt 2 ]; then printf ':TOP\\r\\nGOTO TOP\\r\\n' > \"$TQ_HANDOFF/TQSYS.BAT\"\n"
      "else printf '\\r\\n' > \"$TQ_HANDOFF/TQSYS.BAT\"; fi\n",
      true);
  // The keys come as typed: Ctrl-C, and the answer once the question is up
  // (Ctrl-C drops whatever was typed with it).
  const fs::path keys = fs::path(folder.path()) / "keys";
  ASSERT_EQ(::mkfifo(keys.c_str(), 0600), 0);
  std::thread typist([&keys] {
    const int fd = ::open(keys.c_str(), O_WRONLY);
    if (fd < 0) return;
    for (const char* key : {"\x03", "y"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (::write(fd, key, 1) != 1) break;
    }
    ::close(fd);
  });
  input = keys.string();
  const auto run = tqm({}, fs::path(folder.path()));
  typist.join();
  EXPECT_EQ(run.code, 0) << run.err;
  const auto stop = run.out.find("Terminate batch job (Y/N)? y\n");
  ASSERT_NE(stop, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("menu 2", stop), std::string::npos) << run.out;
}

// Many terminals on one C:, their menus writing tqsys.bat at the same
// moment: every session has its own, and runs only the choices made in it.
TEST_F(TqmTest, EverySessionRunsOnlyItsOwnChoices) {
  put("TQM.BAT", "ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n");
  fs::create_directories(c() / "TQMENU");
  fs::copy_file(EXEC_PROBE, c() / "TQMENU" / "TQMENU.EXE");
  constexpr int kSessions = 20, kRounds = 10;
  const fs::path counts = fs::path(folder.path()) / "counts";
  fs::create_directories(counts);
  struct Session {
    pid_t pid = 0;
    int out[2], err[2];
  };
  std::vector<Session> sessions(kSessions);
  for (int k = 0; k < kSessions; ++k) {
    Session& s = sessions[static_cast<size_t>(k)];
    ASSERT_EQ(::pipe(s.out), 0);
    ASSERT_EQ(::pipe(s.err), 0);
    s.pid = start({}, fs::path(folder.path()),
                  {"PROBE_MENU=" + (counts / std::to_string(k)).string(),
                   "PROBE_CHOICE=choice" + std::to_string(k),
                   "PROBE_ROUNDS=" + std::to_string(kRounds), "PROBE_REPORT=/dev/null",
                   "XDG_RUNTIME_DIR=" + runtime().string()},
                  TQM_BINARY, s.out, s.err);
    ::close(s.out[1]);
    ::close(s.err[1]);
    ASSERT_GT(s.pid, 0);
  }
  for (int k = 0; k < kSessions; ++k) {
    Session& s = sessions[static_cast<size_t>(k)];
    const std::string out = read_all(s.out[0]);
    const std::string err = read_all(s.err[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(s.pid, &status, 0), s.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    std::string expected, seen;
    for (int round = 1; round <= kRounds; ++round)
      expected += "choice" + std::to_string(k) + " " + std::to_string(round) + "\n";
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("choice")) seen += line + "\n";
    EXPECT_EQ(seen, expected) << "session " << k;
  }
  EXPECT_FALSE(fs::exists(c() / "TQMENU" / "TQSYS.BAT")) << "a session's choice on the drive";
  EXPECT_TRUE(fs::is_empty(runtime())) << "a session's folder outlives it";
}

// A session's folder of hand-off files is its own (mode 0700, in
// XDG_RUNTIME_DIR when that is private, else in TMPDIR) and goes with it:
// at its end, also by an ending signal; one killed outright is swept by the
// next session's start.
TEST_F(TqmTest, TheSessionFolderIsPrivateAndGoesWithTheSession) {
  const fs::path tmp = fs::path(folder.path()) / "tmp";
  fs::create_directories(tmp);
  put("WORK/CHILD", "#!/bin/sh\necho \"$TQ_HANDOFF $$\" >where.new; mv where.new where\n"
                    "while :; do sleep 0.05; done\n", true);
  const fs::path where_file = c() / "WORK" / "where";
  const struct {
    fs::perms runtime_mode;
    int sig;
    bool left;  // the folder stays until the next start
  } cases[] = {
      {fs::perms::owner_all, SIGTERM, false},
      {fs::perms::owner_all, SIGHUP, false},
      {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, SIGTERM, false},
      {fs::perms::owner_all, SIGKILL, true},
  };
  for (const auto& k : cases) {
    fs::permissions(runtime(), k.runtime_mode);
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime().string(),
                                          "TMPDIR=" + tmp.string(), "TQ_HANDOFF=/tmp"};
    fs::remove(where_file);
    int out[2], err[2];
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::pipe(err), 0);
    const pid_t pid = start({"--run", "CHILD"}, c() / "WORK", env, TQM_BINARY, out, err);
    ::close(out[1]);
    ::close(err[1]);
    ASSERT_GT(pid, 0);
    std::string where;
    pid_t child = 0;
    for (int i = 0; i < 1000 && where.empty(); ++i) {
      std::ifstream(where_file) >> where >> child;
      if (where.empty()) ::usleep(10'000);
    }
    const fs::path expected_parent = k.runtime_mode == fs::perms::owner_all ? runtime() : tmp;
    EXPECT_EQ(fs::path(where).parent_path(), expected_parent);
    EXPECT_TRUE(fs::path(where).filename().string().starts_with("tqmenu." + std::to_string(pid) +
                                                                "."))
        << where;
    EXPECT_EQ(fs::status(where).permissions(), fs::perms::owner_all) << where;
    ::kill(pid, k.sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(fs::exists(where), k.left) << sigabbrev_np(k.sig);
    // A killed tqm could not end its host program, which holds the pipes.
    if (k.sig == SIGKILL && child > 0) ::kill(child, SIGKILL);
    read_all(out[0]);
    read_all(err[0]);
    tqm({"--run", "ECHO next"}, c(), env);
    EXPECT_FALSE(fs::exists(where)) << "swept at the next start";
    EXPECT_TRUE(fs::is_empty(expected_parent));
  }
}

TEST_F(TqmTest, RunsTheTqmBatOfAnotherDriveWhenCHasNone) {
  // An installation on D: writes its TQM.BAT into D:\ .
  const fs::path d = fs::path(folder.path()) / "D";
  fs::create_directories(d);
  std::ofstream(d / "TQM.BAT", std::ios::binary) << "ECHO OFF\r\nECHO loader of D:\r\nCD\r\n";
  const auto run =
      tqm({}, fs::path(folder.path()), {"TQ_DRIVES=C=" + c().string() + ";D=" + d.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("loader of D:\nD:\\\n"), std::string::npos) << run.out;
}

// Without a terminal the menu cannot show itself: tqm says so and ends,
// and never runs an earlier choice or loops.
TEST_F(TqmTest, WithoutATerminalTheMenuSaysSoAndTheSessionEnds) {
  put("TQM.BAT", "ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n");
  for (const char* name : {"TQMENU.EXE", "TQM.CFG", "COLORS.INF", "TQPASS.DAT"}) {
    fs::create_directories(c() / "TQMENU");
    fs::copy_file(fs::path(TQ_DIST) / name, c() / "TQMENU" / name);
  }
  put("TQMENU/TQSYS.BAT", "ECHO an earlier choice runs again\r\n");
  const auto run = tqm({}, fs::path(folder.path()));
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("TQMENU.EXE needs a terminal"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("earlier choice"), std::string::npos) << run.out;
}

// Standard input at its end while a key is awaited ends the session.
TEST_F(TqmTest, InputAtItsEndEndsTheSession) {
  put("TQMENU/.keep", "");
  const auto run = tqm({"--run", "PAUSE"}, c());
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("standard input has ended"), std::string::npos) << run.err;
}

// Without a terminal, as with one, an ending signal to tqm is passed on to
// the host program it runs, which gets a moment to end before it is killed;
// tqm then ends by the signal, and nothing is left running.
TEST_F(TqmTest, AnEndingSignalEndsTheHostProgramFirst) {
  const struct {
    int sig;
    bool child_ignores;
    std::string heard;  // what the program was told: SIGTERM for SIGTERM, else SIGHUP
  } cases[] = {
      {SIGTERM, false, "TERM"},
      {SIGHUP, false, "HUP"},
      {SIGINT, false, "HUP"},
      {SIGTERM, true, ""},  // it is killed after its moment
  };
  const fs::path pid_file = c() / "WORK" / "pid";
  const fs::path heard_file = c() / "WORK" / "heard";
  for (const auto& k : cases) {
    const std::string traps = k.child_ignores ? "trap '' TERM HUP\n"
                                              : "trap 'echo TERM >heard; exit 0' TERM\n"
                                                "trap 'echo HUP >heard; exit 0' HUP\n";
    put("WORK/CHILD",
        "#!/bin/sh\n" + traps + "echo $$ >pid.new; mv pid.new pid\n" +
            "while :; do sleep 0.05; done\n",
        true);
    fs::remove(pid_file);
    fs::remove(heard_file);
    int out[2], err[2];
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::pipe(err), 0);
    const pid_t pid = start({"--run", "CHILD"}, c() / "WORK", {}, TQM_BINARY, out, err);
    ::close(out[1]);
    ::close(err[1]);
    ASSERT_GT(pid, 0);
    pid_t child = 0;
    for (int i = 0; i < 1000 && child == 0; ++i) {
      std::ifstream(pid_file) >> child;
      if (child == 0) ::usleep(10'000);
    }
    ASSERT_GT(child, 0) << "the host program never ran";
    ::kill(pid, k.sig);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 1000 && done == 0; ++i) {
      done = ::waitpid(pid, &status, WNOHANG);
      if (done == 0) ::usleep(10'000);
    }
    if (done == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << sigabbrev_np(k.sig) << ": tqm goes on";
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == k.sig) << sigabbrev_np(k.sig);
    const bool child_gone = ::kill(child, 0) != 0 && errno == ESRCH;
    EXPECT_TRUE(child_gone) << sigabbrev_np(k.sig) << ": the host program is left running";
    if (!child_gone) ::kill(child, SIGKILL);
    std::string heard;
    std::ifstream(heard_file) >> heard;
    EXPECT_EQ(heard, k.heard) << sigabbrev_np(k.sig);
    read_all(out[0]);
    read_all(err[0]);
  }
}

// The session's interpreter lives through every hand-off, so it watches
// the folders it reads (the menu's, written anew each time) rather than
// reading them again at every look. The program it starts counts the
// watch queues its parent holds.
TEST_F(TqmTest, TheSessionsInterpreterWatchesTheFoldersItReads) {
  put("TQM.BAT", "ECHO OFF\r\nC:\r\nCD\\TQMENU\r\nWATCHES.EXE\r\n");
  put("TQMENU/WATCHES.EXE",
      "#!/bin/sh\nfor f in /proc/$PPID/fd/*; do readlink \"$f\"; done | grep -c inotify\n", true);
  const auto run = tqm({}, fs::path(folder.path()));
  EXPECT_EQ(run.code, 0) << run.err;
  const bool local = tq::platform::on_a_local_file_system(c());
  EXPECT_NE(run.out.find(local ? "\n1\n" : "\n0\n"), std::string::npos) << run.out;
}

TEST_F(TqmTest, SaysHowToInstallWithoutATqmBat) {
  const auto run = tqm({}, fs::path(folder.path()));
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("no TQM.BAT in the root of drive C:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("type tqm --setup"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("tqm --demo"), std::string::npos) << run.err;
}

TEST_F(TqmTest, TellsTheDriveMapAndItsMistakes) {
  const fs::path home = fs::path(folder.path()) / "home";
  const std::string d = (fs::path(folder.path()) / "d").string();
  fs::create_directories(d);
  const std::string c_dir = c().string();

  auto run = tqm({"--drives"}, c());
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "# The drive map from TQ_DRIVES\nC=" + c_dir + "\n");

  // The mistakes come first, on standard error, before anything runs.
  run = tqm({"--run", "ECHO hello"}, c(), {"TQ_DRIVES=C=" + c_dir + ";D=dos/d"});
  EXPECT_EQ(run.err,
            "tqm: TQ_DRIVES: D=dos/d: the folder must be an absolute path, starting with /\n");
  EXPECT_EQ(run.out, "hello\n");
  EXPECT_EQ(tqm({"--drives"}, c(), {"TQ_DRIVES=C=" + c_dir + ";D=dos/d"}).code, 1);

  // Without TQ_DRIVES, the drive map file; TQ_DRIVES set again wins.
  fs::create_directories(home / ".config/tqmenu");
  std::ofstream(home / ".config/tqmenu/drives") << "# mine\nD=" << d << "\n";
  const std::vector<std::string> from_file = {
      "TQ_DRIVES=", "XDG_CONFIG_HOME=", "HOME=" + home.string()};
  run = tqm({"--drives"}, c(), from_file);
  EXPECT_EQ(run.out, "# The drive map from " + (home / ".config/tqmenu/drives").string() +
                         "\nD=" + d + "\n");
  run = tqm({"--run", "CD D:"}, c(), from_file);
  EXPECT_EQ(run.out, "D:\\\n") << run.err;

  // A file there that cannot be read is said so, and the default is used.
  fs::remove(home / ".config/tqmenu/drives");
  fs::create_directories(home / ".config/tqmenu/drives");
  run = tqm({"--drives"}, c(), from_file);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "# The default drive map: no TQ_DRIVES, no readable " +
                (home / ".config/tqmenu/drives").string());
}

// A link on a drive is followed wherever it leads, unless the drive map
// confines the drive to its folder ("C!="), for tqm and the programs it
// starts alike.
TEST_F(TqmTest, AConfinedDriveKeepsItsProgramsInsideItsFolder) {
  const fs::path outside = fs::path(folder.path()) / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "SECRET.TXT") << "outside\r\n";
  put("PROBE.EXE", "", true);
  fs::copy_file(EXEC_PROBE, c() / "PROBE.EXE", fs::copy_options::overwrite_existing);
  fs::create_directory_symlink(outside, c() / "OUT");
  const std::string c_dir = c().string();

  auto run = tqm({"--run", "TYPE C:\\OUT\\SECRET.TXT"}, c());
  EXPECT_EQ(run.out, "outside\n") << run.err;
  run = tqm({"--run", "TYPE C:\\OUT\\SECRET.TXT"}, c(), {"TQ_DRIVES=C!=" + c_dir});
  EXPECT_EQ(run.out.find("outside"), std::string::npos) << run.out;

  const fs::path report = fs::path(folder.path()) / "report";
  run = tqm({"--run", "PROBE"}, c(),
            {"TQ_DRIVES=C!=" + c_dir + " /;D=" + outside.string(),
             "PROBE_REPORT=" + report.string(), "PROBE_WRITE=C:\\OUT\\NEW.TXT"});
  EXPECT_EQ(run.code, 0) << run.err;
  std::ifstream in(report);
  std::string line, seen;
  while (std::getline(in, line))
    if (line.starts_with("drives=") || line.starts_with("write_error=")) seen += line + "\n";
  EXPECT_EQ(seen, "drives=C!=" + c_dir + ";D=" + outside.string() + "\nwrite_error=5\n");
  EXPECT_FALSE(fs::exists(outside / "NEW.TXT"));

  run = tqm({"--drives"}, c(), {"TQ_DRIVES=c!=" + c_dir + "/ / "});
  EXPECT_EQ(run.out, "# The drive map from TQ_DRIVES\nC!=" + c_dir + "\n");
}

// What tqm echoes of the user's setting never reaches the terminal raw.
TEST_F(TqmTest, EchoesTheSettingsControlBytesEscaped) {
  const auto run = tqm({"--drives"}, c(), {"TQ_DRIVES=C=" + c().string() + ";\x1b[31mX\n=/y"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "tqm: TQ_DRIVES: \\x1b[31mX\\x0a=/y: a drive is one letter, A to Z, before "
            "the = (or before !=)\n");
  EXPECT_EQ(run.out, "# The drive map from TQ_DRIVES\nC=" + c().string() + "\n");
}

// A tqm of a build beside its dist folder, whose SETUP.EXE is the probe.
TEST_F(TqmTest, SetupRunsFromTheDistributionAsAWriteProtectedDriveA) {
  const fs::path build = fs::path(folder.path()) / "build";
  fs::create_directories(build / "dist");
  fs::copy_file(TQM_BINARY, build / "tqm");
  fs::copy_file(EXEC_PROBE, build / "dist" / "TQMENU.EXE");
  const std::string tqm_copy = (build / "tqm").string();

  auto run = tqm({"--setup"}, c(), {}, tqm_copy);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "tqm: there is no SETUP.EXE in " + (build / "dist").string() + "\n");

  fs::copy_file(EXEC_PROBE, build / "dist" / "SETUP.EXE");
  const fs::path report = fs::path(folder.path()) / "report";
  run = tqm({"--setup"}, c(), {"PROBE_REPORT=" + report.string(), "PROBE_WRITE=NEW.TXT"}, tqm_copy);
  EXPECT_EQ(run.code, 0) << run.err;
  std::ifstream in(report);
  std::string line, seen;
  while (std::getline(in, line))
    if (line.starts_with("dos_cwd=") || line.starts_with("drives=") ||
        line.starts_with("write_error=") || line.starts_with("arg0="))
      seen += line + "\n";
  EXPECT_EQ(seen, "arg0=A:\\SETUP.EXE\ndos_cwd=A:\\\ndrives=A=" + (build / "dist").string() +
                      ";C=" + c().string() + "\nwrite_error=19\n");
  EXPECT_FALSE(fs::exists(build / "dist" / "NEW.TXT"));

  // Moved away from its distribution, it says where it looked.
  fs::rename(build / "dist", build / "elsewhere");
  run = tqm({"--setup"}, c(), {}, tqm_copy);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "tqm: cannot find the menu system's programs (TQMENU.EXE); looked in " +
                         (build / "dist").string() + " and " +
                         (fs::path(folder.path()) / "lib/tqmenu").string() + "\n");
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
