// Big folders on the screen: the browser beside dialog --fselect, and setup
// started in a big folder.
//
// On one 80x25 pseudo-terminal (xterm-256color): BROWSE.EXE over a C: whose
// root holds 100,000 and 300,000 entries (the mix of listing_bench), and,
// when it is installed, `dialog --fselect` over the same folder. For each:
// the time from the start to the last byte of the first page, and the peak
// memory of all its processes (with their proportional share as the page
// shows). The programs take turns run by run; medians of kRuns, the load
// average beside each. The alias table of the folder is made by a first run
// that is not counted, as it is once for every folder. Then SETUP.EXE's
// start to its main screen from that folder and from a small one.
//
// A target not met is printed as such; the exit status is 1 only when a
// figure could not be measured at all.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "big_folder.h"
#include "process_figures.h"
#include "pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using tq::testing::PtyTerminal;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr const char* kTerm = "xterm-256color";
constexpr auto kQuiet = std::chrono::milliseconds(100);
constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kSizes[] = {100000, 300000};
// Against dialog --fselect over the same folder.
constexpr double kMemoryTarget = 2.0;
constexpr double kTimeTarget = 0.8;
// Long enough that a folder's last change is old news to the disk's
// listing cache on any file system's clock.
constexpr auto kSettle = std::chrono::seconds(3);

struct Program {
  std::string name;
  std::string path;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;
  std::string quit;
  std::function<bool(const PtyTerminal&)> drawn;
};

struct Runs {
  std::vector<double> ms, peak_kb, pss_kb;
  double load = -1;
};

bool any_row_has(const PtyTerminal& t, const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (t.screen().row_text(row).find(text) != std::string::npos) return true;
  return false;
}

// One start until its first page is quiet; false when it never showed.
bool one_run(const Program& p, Runs& runs) {
  const auto start = Clock::now();
  PtyTerminal t(p.path, p.args, PtyTerminal::Options{kTerm, 80, 25, p.env});
  if (!t.wait_for([&] { return p.drawn(t); }, kPatience)) {
    std::printf("  %s: the first page never showed:\n%s", p.name.c_str(), t.dump().c_str());
    return false;
  }
  tq::bench::until_quiet(t, kQuiet);
  runs.ms.push_back(std::chrono::duration<double, std::milli>(t.last_output_at() - start).count());
  long peak = 0, pss = 0;
  for (pid_t pid : tq::bench::process_tree(t.pid())) {
    peak += tq::bench::status_kb(pid, "VmHWM");
    pss += tq::bench::pss_kb(pid);
  }
  runs.peak_kb.push_back(static_cast<double>(peak));
  runs.pss_kb.push_back(static_cast<double>(pss));
  runs.load = tq::bench::load_average();
  t.send(p.quit);
  t.wait_for_exit(kPatience);
  return true;
}

Program browser(const std::string& dist, const fs::path& folder, const fs::path& state) {
  return {"browser",
          dist + "/BROWSE.EXE",
          {},
          {{"TQ_DRIVES", "C=" + folder.string()},
           {"TQ_SOUND", "off"},
           {"XDG_STATE_HOME", state.string()}},
          "\x1b[21~",  // F10
          [](const PtyTerminal& t) {
            // The count and the first page's first program.
            return t.screen().row_text(3).find("Items") != std::string::npos &&
                   any_row_has(t, ".EXE");
          }};
}

Program fselect(const std::string& dialog, const fs::path& folder) {
  return {"dialog --fselect",
          dialog,
          {"--fselect", folder.string() + "/", "20", "70"},
          {},
          "\x1b",
          // Its lists sorted, the first of the mix in byte order.
          [](const PtyTerminal& t) { return any_row_has(t, "Mixed_"); }};
}

Program setup(const fs::path& folder, const fs::path& state) {
  return {"setup",
          (folder / "SETUP.EXE").string(),
          {},
          {{"TQ_DRIVES", "C=" + folder.string()},
           {"TQ_SOUND", "off"},
           {"XDG_STATE_HOME", state.string()}},
          "\x1b[21~",
          [](const PtyTerminal& t) {
            return t.screen().row_text(5).find("TQ MENU SETUP V 2.50") != std::string::npos;
          }};
}

std::string mb(double kb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", kb / 1024);
  return text;
}


// The programs, taking turns run by run; false when one never showed.
bool measure(const std::vector<Program>& programs, std::vector<Runs>& runs) {
  runs.assign(programs.size(), {});
  for (int i = 0; i < kRuns; ++i)
    for (size_t k = 0; k < programs.size(); ++k)
      if (!one_run(programs[k], runs[k])) return false;
  return true;
}

bool copy_distribution(const std::string& dist, const fs::path& to) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dist, ec)) {
    fs::copy(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: browse_bench DIST\n");
    return 2;
  }
  const std::string dist = argv[1];
  char dir_template[] = "/tmp/tqm-browse-bench-XXXXXX";
  if (!mkdtemp(dir_template)) return 2;
  const fs::path root = dir_template;
  const fs::path state = root / "state";
  const auto dialog = tq::bench::find_program("dialog");
  std::printf("browser over big folders, TERM=%s 80x25, %ld processors%s\n", kTerm,
              sysconf(_SC_NPROCESSORS_ONLN), dialog ? "" : "; dialog is not installed");
  bool measured = true;
  bool met = true;
  for (const int n : kSizes) {
    const fs::path folder = root / ("F" + std::to_string(n));
    if (!tq::bench::fill(folder, n)) {
      std::printf("cannot make %s\n", folder.c_str());
      measured = false;
      continue;
    }
    std::this_thread::sleep_for(kSettle);
    std::vector<Program> programs{browser(dist, folder, state)};
    if (dialog) programs.push_back(fselect(*dialog, folder));
    // The folder's aliases are made once, by a run of its own.
    Runs first;
    one_run(programs[0], first);
    std::vector<Runs> runs;
    if (!measure(programs, runs)) {
      measured = met = false;
      continue;
    }
    std::printf("\n%d entries (medians of %d; load average)\n", n, kRuns);
    std::printf("  %-18s %-22s %-22s %s\n", "", "first page", "peak memory (RSS)", "PSS");
    for (size_t k = 0; k < programs.size(); ++k)
      std::printf("  %-18s %-22s %-22s %s\n", programs[k].name.c_str(),
                  (std::to_string(static_cast<int>(tq::bench::median(runs[k].ms) + 0.5)) +
                   " ms (" + std::to_string(runs[k].load).substr(0, 4) + ")")
                      .c_str(),
                  mb(tq::bench::median(runs[k].peak_kb)).c_str(),
                  mb(tq::bench::median(runs[k].pss_kb)).c_str());
    if (dialog) {
      const double time_ratio = tq::bench::median(runs[0].ms) / tq::bench::median(runs[1].ms);
      const double memory_ratio =
          tq::bench::median(runs[0].peak_kb) / tq::bench::median(runs[1].peak_kb);
      const bool time_met = time_ratio <= kTimeTarget;
      const bool memory_met = memory_ratio <= kMemoryTarget;
      std::printf("  first page %.2fx dialog's (target at most %.1fx)  %s\n", time_ratio,
                  kTimeTarget, time_met ? "ok" : "NOT MET");
      std::printf("  peak memory %.2fx dialog's (target at most %.1fx)  %s\n", memory_ratio,
                  kMemoryTarget, memory_met ? "ok" : "NOT MET");
      met = met && time_met && memory_met;
    }
  }

  // Setup's start among the 300,000 entries and in a folder of its own.
  const fs::path big = root / ("F" + std::to_string(kSizes[std::size(kSizes) - 1]));
  const fs::path small = root / "small";
  fs::create_directories(small);
  if (copy_distribution(dist, big) && copy_distribution(dist, small)) {
    std::this_thread::sleep_for(kSettle);
    const std::vector<Program> programs{setup(big, state), setup(small, state)};
    std::vector<Runs> runs;
    if (measure(programs, runs)) {
      std::printf("\nsetup to its main screen: %.1f ms among %d entries, %.1f ms in a folder of "
                  "its own (load %.1f)\n",
                  tq::bench::median(runs[0].ms), kSizes[std::size(kSizes) - 1],
                  tq::bench::median(runs[1].ms), runs[0].load);
    } else {
      measured = false;
    }
  } else {
    std::printf("cannot copy the distribution\n");
    measured = false;
  }
  std::printf("%s\n", met ? "every browser target met" : "some browser targets NOT MET (above)");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return measured ? 0 : 1;
}
