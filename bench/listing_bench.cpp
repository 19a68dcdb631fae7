// Big folders: the time from the start of a listing to its first page, on
// the real disk view over folders of 1,000, 10,000 and 100,000 entries.
//
// A listing is what the browser does before it can show a page: a directory
// search over the whole folder to count the entries, a second one to take
// their names, and a sort. Each run uses a fresh disk, as every start of the
// browser does, so the first search finds nothing kept from before. The
// folders are made first and left a few seconds, as folders lie on a disk
// while someone browses them. Prints the median of a few runs per size and
// the growth from 10,000 to 100,000 entries.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "big_folder.h"
#include "browse/entry_list.h"
#include "platform/disk/disk.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tq::platform::Disk;
using tq::platform::DosError;
using tq::platform::FindState;

constexpr double kTargetSeconds = 0.2;  // at 100,000 entries
constexpr double kGrowthTarget = 12;    // 100,000 against 10,000: about n log n
constexpr int kRuns = 5;
// Long enough that a folder's last change is old news to the disk's
// listing cache on any file system's clock.
constexpr auto kSettle = std::chrono::seconds(3);
constexpr int kSizes[] = {1000, 10000, 100000};
// Besides, a folder of the size the menu's own folder has.
constexpr int kFolderSizes[] = {20, 1000, 10000, 100000};

std::string folder_name(int count) {
  return std::string("F").append(std::to_string(count));
}

using tq::bench::fill;

// One listing as the browser makes it, with its own listing rule and sort;
// the number of names taken.
size_t list_like_the_browser(Disk& disk, const std::string& spec) {
  constexpr uint8_t kDirectories = 0x10;
  constexpr auto kKinds = tq::platform::FindDetail::kinds;
  FindState state;
  size_t count = 0;
  for (DosError e = disk.find_first(spec, kDirectories, state, kKinds); e == DosError::none;
       e = disk.find_next(state))
    if (tq::browse::is_listed(state.found())) ++count;
  tq::browse::EntryList names;
  names.reserve(count);
  for (DosError e = disk.find_first(spec, kDirectories, state, kKinds);
       e == DosError::none && names.size() < count; e = disk.find_next(state))
    if (tq::browse::is_listed(state.found()))
      names.emplace_back(state.found().name);
  tq::browse::sort_entries(names);
  return names.size();
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Microseconds per look-up of a program in `folder` (a folder under C:),
// as the command interpreter makes them line after line, on a disk that has
// looked there once before.
double look_up_microseconds(const fs::path& c, const std::string& folder) {
  constexpr int kLookUps = 20;
  Disk disk({{'C', c.string()}});
  const std::string program = "C:\\" + folder + "\\P0.EXE";
  disk.exists(program);
  const auto start = Clock::now();
  for (int k = 0; k < kLookUps; ++k) disk.exists(program);
  return seconds_since(start) * 1e6 / kLookUps;
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "tqlisting-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path root = pattern;
  // The disk keeps its short names beside the folders, not in the user's own.
  setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
  for (const int n : kFolderSizes)
    if (!fill(root / "c" / folder_name(n), n)) {
      std::perror("creating the folders");
      return 1;
    }
  std::this_thread::sleep_for(kSettle);

  std::printf("Listing a folder to its first page (count, names, sort; median of %d):\n", kRuns);
  double figures[std::size(kSizes)] = {};
  bool ok = true;
  for (size_t s = 0; s < std::size(kSizes); ++s) {
    const int n = kSizes[s];
    const std::string spec = "C:\\" + folder_name(n) + "\\*.*";
    std::vector<double> runs;
    size_t listed = 0;
    for (int r = 0; r < kRuns; ++r) {
      Disk disk({{'C', (root / "c").string()}});
      const auto start = Clock::now();
      listed = list_like_the_browser(disk, spec);
      runs.push_back(seconds_since(start));
    }
    std::sort(runs.begin(), runs.end());
    figures[s] = runs[runs.size() / 2];
    // The programs (half the names), the folders, "." and "..".
    if (listed != static_cast<size_t>(n / 2 + n / 100 + 2)) {
      std::printf("  %6d entries: listed %zu\n", n, listed);
      ok = false;
    }
    std::printf("  %6d entries: %7.1f ms\n", n, figures[s] * 1000);
  }
  const double last = figures[std::size(kSizes) - 1];
  const double growth = last / figures[std::size(kSizes) - 2];
  std::printf("  100,000 against 10,000: %.1f times (target at most %.0f)\n", growth, kGrowthTarget);
  std::printf("  100,000 entries: %s the %.1f s target\n", last < kTargetSeconds ? "within" : "OVER",
              kTargetSeconds);

  // A folder changed within the last second, as the menu's is just after
  // the menu wrote tqsys.bat there: its time may not show a further change
  // in the same tick, so unless the disk can watch it, it is read again at
  // every look-up.
  std::printf("A look-up in a folder left alone, and in one changed just now:\n");
  for (const int n : {20, 1000}) {
    const fs::path folder = root / "c" / folder_name(n);
    const double settled = look_up_microseconds(root / "c", folder_name(n));
    const int fd = ::open((folder / "TQSYS.BAT").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    const double changed = look_up_microseconds(root / "c", folder_name(n));
    std::printf("  %6d entries: %7.1f us, %7.1f us\n", n, settled, changed);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return ok ? 0 : 1;
}
