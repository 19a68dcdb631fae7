// tqm in a real terminal (a pseudo-terminal read back through libvterm),
// ended by a signal to tqm or to the menu it runs: the whole session ends,
// no program of ours is left running, and the terminal is as tqm found it.
// And a menu that cannot run ends the session with its reason and a
// failing exit status.
// A menu killed outright starts no earlier choice again and leaves no
// program it ran behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sim/sim_disk_rig.h"
#include "pty_terminal.h"

namespace {

using tq::testing::PtyTerminal;

bool screen_shows(const PtyTerminal& t, std::string_view text) {
  for (int row = 1; row <= t.screen().rows(); ++row)
    if (t.screen().row_text(row).find(text) != std::string::npos) return true;
  return false;
}

// The first child of `pid`, 0 while it has none.
pid_t first_child(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  pid_t child = 0;
  in >> child;
  return child;
}

bool process_gone(pid_t pid) {
  for (int i = 0; i < 300; ++i) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    ::usleep(10'000);
  }
  return false;
}

struct Case {
  int sig;
  bool to_menu;  // else to tqm
};

class TqmSignals : public ::testing::TestWithParam<Case> {};

TEST_P(TqmSignals, EndTheWholeSessionAndGiveTheTerminalBack) {
  const Case c = GetParam();
  tq::platform::sim::TempFolder folder;
  PtyTerminal t(TQM_BINARY, {"--demo", folder.path()}, {});
  ASSERT_TRUE(t.wait_for([&] { return screen_shows(t, "F10=Exit to DOS"); })) << t.dump();
  pid_t menu = 0;
  ASSERT_TRUE(t.wait_for([&] { return (menu = first_child(t.pid())) != 0; }));
  ASSERT_TRUE(t.wait_for([&] { return t.screen().mouse_mode() == VTERM_PROP_MOUSE_MOVE; }));

  if (c.to_menu)
    ::kill(menu, c.sig);
  else
    t.signal(c.sig);
  const auto status = t.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << "tqm goes on\n" << t.dump();
  EXPECT_TRUE(WIFSIGNALED(*status));
  EXPECT_TRUE(process_gone(menu)) << "the menu is left running";
  const termios modes = t.modes();
  EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) && (modes.c_lflag & ISIG));
  EXPECT_FALSE(t.screen().alternate_screen());
  EXPECT_EQ(t.screen().mouse_mode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_TRUE(t.screen().cursor_visible());
}

TEST(TqmFailure, AMenuWithoutItsSettingsEndsTheSessionSayingWhy) {
  tq::platform::sim::TempFolder folder;
  // A folder in its place, which the demo leaves as it is.
  std::filesystem::create_directories(folder.path() + "/C/TQMENU/TQM.CFG");
  PtyTerminal t(TQM_BINARY, {"--demo", folder.path()}, {});
  const auto status = t.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << t.dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  EXPECT_NE(t.output().find("TQMENU.EXE: Cannot read C:\\TQMENU\\TQM.CFG (access denied)"),
            std::string::npos)
      << t.output();
  EXPECT_FALSE(t.screen().alternate_screen());
}

// The menu and setup hold the decoded passwords: a signal that dumps core
// elsewhere leaves no core of theirs on the drive (they run in C:\TQMENU).
struct CoreCase {
  const char* name;
  const char* keys;     // from the menu to the program
  const char* program;  // its file name
  const char* shows;    // on its screen, once the passwords are read
};

// The program file `pid` runs, "" when it has gone.
std::string program_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  std::string path;
  std::getline(in, path, '\0');
  return path.substr(path.find_last_of('/') + 1);
}

// The first process under `pid` (a child, or a child's child: the menu
// starts setup itself) that runs `program`; 0 while there is none.
pid_t descendant_running(pid_t pid, const std::string& program) {
  for (pid_t child = first_child(pid); child != 0; child = first_child(child))
    if (program_of(child) == program) return child;
  return 0;
}

class TqmSignalsCore : public ::testing::TestWithParam<CoreCase> {};

TEST_P(TqmSignalsCore, AQuitLeavesNoCoreFile) {
  const CoreCase c = GetParam();
  tq::platform::sim::TempFolder folder;
  PtyTerminal::Options options;
  options.core_files = true;
  // Started in the folder, so a core of tqm's own lands where it is looked for too.
  options.folder = folder.path();
  options.env = {{"ASAN_OPTIONS", "disable_coredump=0"}};
  PtyTerminal t(TQM_BINARY, {"--demo", folder.path()}, options);
  ASSERT_TRUE(t.wait_for([&] { return screen_shows(t, "F10=Exit to DOS"); })) << t.dump();
  t.send(c.keys);
  pid_t program = 0;
  ASSERT_TRUE(t.wait_for([&] { return (program = descendant_running(t.pid(), c.program)) != 0; }))
      << t.dump();
  ASSERT_TRUE(t.wait_for([&] { return screen_shows(t, c.shows); })) << t.dump();
  ::kill(program, SIGQUIT);
  ASSERT_TRUE(t.wait_for_exit().has_value()) << "tqm goes on\n" << t.dump();
  ASSERT_TRUE(process_gone(program));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("core")) << entry.path();
}

// An installation of the menu on C: (TQ_DIST's programs) with two entries:
// "Once" hands over a script that counts its runs, "Stay" runs one directly
// that ignores the hangup and sleeps, having written its process id.
struct KilledMenuRig {
  KilledMenuRig() {
    namespace fs = std::filesystem;
    const fs::path c = fs::path(folder.path()) / "C";
    fs::create_directories(c / "TQMENU");
    fs::create_directories(c / "WORK");
    for (const char* name : {"TQMENU.EXE", "TQM.CFG", "COLORS.INF", "TQPASS.DAT"})
      fs::copy_file(fs::path(TQ_DIST) / name, c / "TQMENU" / name);
    const auto put = [&](const fs::path& relative, const std::string& text) {
      std::ofstream(c / relative, std::ios::binary) << text;
    };
    put("TQM.BAT", "ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n");
    put("TQMENU/TQM.DAT", "Once\r\nC:\\WORK\\ONCE\r\nStay\r\nC:\\WORK\\STAY|\r\n");
    runs = (fs::path(folder.path()) / "runs").string();
    pid_file = (fs::path(folder.path()) / "stay.pid").string();
    put("WORK/ONCE", "#!/bin/sh\necho ran >>'" + runs + "'\n");
    put("WORK/STAY", "#!/bin/sh\ntrap '' HUP\necho $$ >'" + pid_file + "'\nexec sleep 60\n");
    for (const char* name : {"WORK/ONCE", "WORK/STAY"})
      fs::permissions(c / name, fs::perms::owner_all);
    drives = "C=" + c.string();
  }
  int lines_of(const std::string& path) const {
    std::ifstream in(path);
    int count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    return count;
  }
  tq::platform::sim::TempFolder folder;
  std::string runs, pid_file, drives;
};

TEST(TqmMenuKilledOutright, RunsNoEarlierChoiceAgainAndLeavesNoProgramBehind) {
  KilledMenuRig rig;
  PtyTerminal::Options options;
  options.env = {{"TQ_DRIVES", rig.drives}, {"TQ_SOUND", "off"}};
  PtyTerminal t(TQM_BINARY, {}, options);
  ASSERT_TRUE(t.wait_for([&] { return screen_shows(t, "F10=Exit to DOS"); })) << t.dump();
  // "Once", handed over: it runs, and the loader batch brings the menu back.
  t.send("\r");
  ASSERT_TRUE(t.wait_for([&] { return rig.lines_of(rig.runs) == 1; })) << t.dump();
  pid_t menu = 0;
  ASSERT_TRUE(t.wait_for([&] {
    menu = first_child(t.pid());
    return menu != 0 && program_of(menu) == "TQMENU.EXE" && screen_shows(t, "F10=Exit to DOS");
  })) << t.dump();
  // "Stay", run directly while the menu waits; then the menu is killed.
  t.send("\x1b[B\r");
  pid_t stay = 0;
  ASSERT_TRUE(t.wait_for([&] { return (std::ifstream(rig.pid_file) >> stay) && stay > 0; }))
      << t.dump();
  ::kill(menu, SIGKILL);

  const auto status = t.wait_for_exit(std::chrono::seconds(20));
  ASSERT_TRUE(status.has_value()) << "tqm goes on\n" << t.dump();
  EXPECT_TRUE(process_gone(stay)) << "the program the menu ran outlives the session";
  EXPECT_EQ(rig.lines_of(rig.runs), 1) << "the earlier choice ran again";
  EXPECT_FALSE(t.screen().alternate_screen());
}

INSTANTIATE_TEST_SUITE_P(Programs, TqmSignalsCore,
                         ::testing::Values(CoreCase{"Menu", "", "TQMENU.EXE", "F10=Exit to DOS"},
                                           CoreCase{"Setup", "\x1bOP", "SETUP.EXE",
                                                    "Press F10 to quit"}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Signals, TqmSignals,
    ::testing::Values(Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGINT, false},
                      Case{SIGQUIT, false}, Case{SIGSEGV, false}, Case{SIGABRT, false},
                      Case{SIGKILL, false},
                      Case{SIGTERM, true}, Case{SIGHUP, true}, Case{SIGINT, true},
                      Case{SIGQUIT, true}, Case{SIGSEGV, true}, Case{SIGABRT, true}),
    [](const auto& info) {
      return std::string(info.param.to_menu ? "ToTheMenu_" : "ToTqm_") +
             sigabbrev_np(info.param.sig);
    });

}  // namespace
