// A robustness run of the browser: for a fixed set of seeds, a random
// script of keys, typed search paths, pauses and mouse events over a drive
// with nested folders, a long folder, a folder named like a file and a drive
// that is not ready. Whatever the script, the browser never crashes, never
// spins, and either waits with a sane listing (one bar, one thumb, the
// names sorted and as many as the count allows) or has ended with the
// caller's screen back cell for cell and at most a tqdos.inf that names a
// listed program; it writes no other file and leaves the current directory
// as it found it.
//
// A failure names its seed; TQ_MONKEY_SEED=<seed> runs that seed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "browse_rig.h"
#include "platform/disk/disk.h"
#include "platform/keys.h"
#include "platform/sim/sim_host.h"

namespace tq::browse::tests {
namespace {

namespace fs = std::filesystem;
namespace key = platform::key;

constexpr int kSeeds = 60;

const std::vector<std::string> kTypedPaths{
    "C:\\*.*",     "C:\\LONG\\*.EXE", "D:\\*.*",  "D:\\X\\*.*",   "C:\\NOSUCH\\*.*", "*.*",
    "C:*.BAT",     "..\\*.*",         "C:\\ A",   "Q:\\*.*",      "C:\\DEEP\\A\\B\\", "",
    "c:\\long\\p1*.*", "C:\\\\*.*",   "\t*.*",    "C:\\LONG\\P0?.EXE"};

constexpr int kKeys[] = {key::kUp,  key::kDown,  key::kPgUp,   key::kPgDn, key::kEnter,
                         key::kF1,  key::kF10,   key::kEscape, key::kHome, key::kEnd,
                         key::kLeft, key::kRight, key::kDelete, key::kBackspace, key::kInsert};

struct Monkey {
  explicit Monkey(int seed) : rng(static_cast<unsigned>(seed)) {}
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool chance(int percent) { return below(100) < percent; }
  std::mt19937 rng;
};

void make_drive(BrowseRig& b) {
  b.dirs({"DEEP/A/B/C", "DOS/OLD.DIR", "EMPTY"});
  // Lower-case host names come after every capital in the host's order but
  // not in the browser's.
  b.files({"COMMAND.COM", "AUTOEXEC.BAT", "README.TXT", "DOS/EDIT.COM", "DOS/GO.BAT",
           "DEEP/A/B/RUN.EXE", "Mixed Case Name.exe", "alpha.com", "LONG/a.exe"});
  b.files(numbered_programs("LONG", 45));
  fs::remove_all(b.rig.host_folder('D'));
}

void script(Monkey& m, platform::sim::SimHost& host) {
  const int steps = 1 + m.below(120);
  for (int s = 0; s < steps; ++s) {
    const int pick = m.below(100);
    if (pick < 45) {
      // Mostly moves; F10 and Enter rarely, or every run would end at once.
      int k = kKeys[m.below(std::size(kKeys))];
      if ((k == key::kF10 || k == key::kEnter) && !m.chance(25)) k = key::kDown;
      host.key_code(k);
    } else if (pick < 55) {
      host.key_code(key::kF1);
      for (int d = m.below(90); d > 0; --d) host.key_code(key::kDelete);
      host.type(kTypedPaths[static_cast<size_t>(m.below(kTypedPaths.size()))]);
      host.key_code(m.chance(80) ? key::kEnter : key::kEscape);
    } else if (pick < 65) {
      host.key_code(m.chance(50) ? 'a' + m.below(26) : 1 + m.below(255));
    } else if (pick < 75) {
      host.pause_ms(m.below(600));
    } else if (pick < 90) {
      // A click, mostly in or by the list box.
      const int x = m.chance(80) ? 29 + m.below(23) : 1 + m.below(80);
      const int y = m.chance(80) ? 2 + m.below(22) : 1 + m.below(25);
      if (x == 32 && y == 3 && !m.chance(20)) continue;  // the close mark, now and then
      host.mouse_to(x, y).mouse_buttons(m.chance(85) ? 1 : 3).pause_ms(m.below(200));
      host.mouse_buttons(0).pause_ms(m.below(500));
    } else {
      // A double click on a row of the page.
      const int y = 4 + m.below(18);
      host.mouse_to(31 + m.below(19), y).mouse_buttons(1).pause_ms(m.below(80));
      host.mouse_buttons(0).pause_ms(m.below(450)).mouse_buttons(1).pause_ms(m.below(80));
      host.mouse_buttons(0);
    }
  }
}

// Every entry under `root` by its path, files with their sizes.
std::set<std::string> files_under(const std::string& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string text = fs::relative(e.path(), root).string();
    if (e.is_regular_file()) text += " " + std::to_string(e.file_size());
    out.insert(std::move(text));
  }
  return out;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void check_listing(const BrowseRig& b, int seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  const int bar = b.bar_row();
  EXPECT_GE(bar, 4) << b.dump();
  EXPECT_LE(bar, 21);
  EXPECT_GE(b.thumb_row(), 4) << b.dump();
  int thumbs = 0;
  for (int y = 4; y <= 21; ++y) thumbs += b.ch(50, y) == 0xFE;
  EXPECT_EQ(thumbs, 1);
  // The count on the top box and the names on the page agree.
  const std::string count_text = b.text(2, 3, 8);
  const int count = std::atoi(count_text.c_str());
  EXPECT_EQ(count_text.find(" Items"), std::to_string(count).size()) << count_text;
  std::vector<std::string> page;
  for (int y = 4; y <= 21; ++y) page.push_back(trimmed(b.text(32, y, 12)));
  const int shown = static_cast<int>(std::count_if(page.begin(), page.end(),
                                                   [](const auto& n) { return !n.empty(); }));
  EXPECT_EQ(shown, std::min(count, 18)) << b.dump();
  // A full page of consecutive sorted names, with no gaps.
  for (int k = 0; k + 1 < shown; ++k) EXPECT_LT(page[k], page[k + 1]) << b.dump();
  for (int k = shown; k < 18; ++k) EXPECT_TRUE(page[static_cast<size_t>(k)].empty());
  if (count > 0) {
    EXPECT_FALSE(page[static_cast<size_t>(bar - 4)].empty()) << b.dump();
  }
  EXPECT_EQ(b.text(31, 3, 3), "<\xFE>");
  EXPECT_EQ(b.machine.disk().current_path(), "C:\\TQMENU");
}

void run_seed(int seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  BrowseRig b("CD");
  make_drive(b);
  const auto before = files_under(b.rig.host_folder('C'));
  Monkey m(seed);
  script(m, b.host);
  bool waiting = false;
  try {
    waiting = b.run();
  } catch (const platform::sim::BusyWaiting&) {
    FAIL() << "the browser spins";
  }
  auto after = files_under(b.rig.host_folder('C'));
  const auto answer = b.answer();
  if (answer) after.erase("TQMENU/TQDOS.INF " + std::to_string(answer->size()));
  EXPECT_EQ(after, before) << "no file but tqdos.inf is written";
  if (waiting) {
    EXPECT_FALSE(answer);
    check_listing(b, seed);
    return;
  }
  EXPECT_TRUE(b.shows_caller_screen());
  EXPECT_EQ(b.machine.disk().current_path(), "C:\\TQMENU");
  if (!answer) return;
  ASSERT_GE(answer->size(), 2u);
  EXPECT_EQ(answer->substr(answer->size() - 2), "\r\n");
  const std::string path = answer->substr(0, answer->size() - 2);
  EXPECT_LT(path.size(), 80u);
  EXPECT_EQ(path.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(path.rfind("C:\\", 0), 0u) << path;
  EXPECT_TRUE(b.machine.disk().host_path(path)) << path << " resolves to a host file";
}

TEST(BrowseMonkey, RandomScriptsKeepTheBrowserSane) {
  if (const char* one = std::getenv("TQ_MONKEY_SEED")) {
    run_seed(std::atoi(one));
    return;
  }
  for (int seed = 1; seed <= kSeeds; ++seed) {
    run_seed(seed);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace tq::browse::tests
