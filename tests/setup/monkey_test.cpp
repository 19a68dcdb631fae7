// A robustness run of setup: for a fixed set of seeds, a random script of
// keys, typed paths, pauses and mouse events over a main menu with
// submenus. Setup is started again after every end. Whatever the script, it
// never crashes or spins, ends with exit code 0, and leaves every menu file
// well formed: whole CR LF lines, a submenu file only for slots 0 to 23.
//
// A failure names its seed; TQ_MONKEY_SEED=<seed> runs that seed alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "setup_rig.h"

namespace tq::setup::tests {
namespace {

constexpr int kSeeds = 24;
constexpr int kEpisodes = 30;
constexpr int kStepsPerEpisode = 12;
constexpr int kMaxStarts = 40;

// Episodes: from wherever setup is, Escape towards the main screen, one of
// adding, removing and editing (now and then another choice), the main menu
// or a submenu, then random keys, typed paths, pauses and mouse events.
void random_script(platform::sim::SimHost& host, std::mt19937& rng) {
  static const std::vector<std::string> kKeys = {
      "Up", "Down", "Left", "Right", "Enter", "Enter", "Enter", "Escape", "F9", "y", "n",
      "Y",  "N",    "m",    "s",     "x",     "Del",   "Backspace", "Insert", "F1", "Tab", "F10"};
  static const std::vector<std::string> kTexts = {"C:\\T\\HELLO.EXE", "*", "C:\\NOPE.EXE",
                                                  "Title", " a b ", "C:\\T\\HELLO.EXE|"};
  static const int kChoiceDowns[] = {1, 1, 2, 2, 5, 5, 3, 6};
  std::uniform_int_distribution<int> kind(0, 99);
  for (int episode = 0; episode < kEpisodes; ++episode) {
    host.press("Escape").pause_ms(400).press("Escape").pause_ms(400);
    for (int i = kChoiceDowns[rng() % std::size(kChoiceDowns)]; i > 0; --i) host.press("Down");
    host.press("Enter").pause_ms(50).press(rng() % 3 ? "m" : "s").pause_ms(400);
    for (int step = 0; step < kStepsPerEpisode; ++step) {
      const int k = kind(rng);
      if (k < 70) {
        const std::string& key = kKeys[rng() % kKeys.size()];
        // F10 ends setup; keep it rare.
        if (key == "F10" && rng() % 8) continue;
        host.press(key);
      } else if (k < 82) {
        host.type(kTexts[rng() % kTexts.size()]);
      } else if (k < 90) {
        host.mouse_by(static_cast<int>(rng() % 161) - 80, static_cast<int>(rng() % 161) - 80);
      } else if (k < 94) {
        host.mouse_buttons(static_cast<uint8_t>(rng() % 3));
      }
      // Time for echoes and pauses, so that typed keys do not overflow the
      // keyboard's buffer.
      host.pause_ms(static_cast<int64_t>(rng() % 450));
    }
  }
}

// Whole lines, each ended by CR LF; nothing else.
bool well_formed(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1a') return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return bytes.empty() || bytes.ends_with("\r\n");
}

void check_files(const SetupRig& r, unsigned seed) {
  for (const auto& e : std::filesystem::directory_iterator(r.rig.host_folder() + "/TQMENU")) {
    const std::string name = e.path().filename().string();
    if (name == "TQM.DAT") {
      EXPECT_TRUE(well_formed(*r.file(name))) << "seed " << seed << ": " << name;
    } else if (name.starts_with("MENU")) {
      const int n = std::atoi(name.c_str() + 4);
      EXPECT_TRUE(n >= 0 && n <= 23) << "seed " << seed << ": " << name;
      EXPECT_TRUE(well_formed(*r.file(name))) << "seed " << seed << ": " << name;
    }
  }
}

void run_seed(unsigned seed) {
  SetupRig r;
  r.rig.put_file("T/HELLO.EXE", "");
  r.main_menu({{"Hello", "C:\\T\\HELLO.EXE"}, {"Sub", "*"}, {"Other", "C:\\T\\HELLO.EXE|"},
               {"Sub two", "*"}});
  r.put("MENU1.DAT", menu_bytes({{"In one", "C:\\T\\HELLO.EXE"}}));
  r.put("MENU3.DAT", menu_bytes({{"In three", "C:\\T\\HELLO.EXE"}, {"More", "C:\\T\\HELLO.EXE"}}));
  std::mt19937 rng(seed);
  random_script(r.host, rng);
  for (int start = 0; start < kMaxStarts && !r.host.script_empty(); ++start) {
    const bool ran_out = r.run();
    if (!ran_out) {
      EXPECT_EQ(r.exit_code(), 0) << "seed " << seed;
    }
    check_files(r, seed);
    if (getenv("TQ_MONKEY_VERBOSE"))
      fprintf(stderr, "seed %u start %d: TQM.DAT %zu bytes\n", seed, start, r.file("TQM.DAT") ? r.file("TQM.DAT")->size() : 0);
  }
}

TEST(SetupMonkey, RandomScriptsNeverBreakSetupOrItsFiles) {
  if (const char* only = std::getenv("TQ_MONKEY_SEED")) {
    run_seed(static_cast<unsigned>(std::strtoul(only, nullptr, 10)));
    return;
  }
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(seed);
    run_seed(seed);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace tq::setup::tests
