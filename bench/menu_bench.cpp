// The real menu's figures beside the quickest terminal menus of Debian.
//
// On one 80x25 pseudo-terminal (xterm-256color) in one run: `tqm` over a
// menu of ten entries, and, when they are installed, `dialog --menu` and
// `whiptail --menu` with ten entries, each in a shell loop that runs
// /bin/true after every choice, as a menu that starts programs would. For
// each: the time from the start to the last byte of the first frame; Enter
// on an entry that runs /bin/true, until the menu is back (tqm: a batch
// entry and a direct run); the bytes of that round trip; the bytes of one
// highlight move; the peak memory of all its processes. Medians of ten, and
// tqm's figure over the best peer's. Then the menu's idle CPU and its clock.
// A target not met is printed as such; the exit status is 1 only when a
// figure could not be measured at all (a benchmark measures, it does not
// judge).
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using tq::testing::PtyTerminal;
using tq::testing::VtCell;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 10;
constexpr const char* kTerm = "xterm-256color";
// A frame has ended when nothing more comes for this long.
constexpr auto kQuiet = std::chrono::milliseconds(60);
constexpr auto kIdle = std::chrono::seconds(10);
constexpr double kIdleTargetPercent = 0.5;
// The bytes of a highlight move before the continued screen, the most a
// move may cost now.
constexpr double kMoveTarget = 59;
constexpr double kMemoryTargetKb = 5 * 1024;

// As xterm sends it in the application mode the menus set (terminfo kcud1).
const char* const kDown = "\x1bOB";

// --- the screen as the emulator shows it ---

struct Snapshot {
  std::vector<VtCell> cells;
};

Snapshot snapshot(const PtyTerminal& t) {
  Snapshot s;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) s.cells.push_back(t.screen().cell(column, row));
  return s;
}

bool same_cell(const VtCell& a, const VtCell& b) {
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.blink == b.blink;
}

// Cells that change by themselves (a clock), with some room either side.
std::vector<bool> moving_cells(const Snapshot& a, const Snapshot& b) {
  std::vector<bool> mask(a.cells.size(), false);
  for (size_t i = 0; i < a.cells.size(); ++i) {
    if (same_cell(a.cells[i], b.cells[i])) continue;
    const size_t row = i / 80;
    for (size_t j = row * 80; j < row * 80 + 80; ++j)
      if (j + 8 >= i && j <= i + 8) mask[j] = true;
  }
  return mask;
}

bool shows(const PtyTerminal& t, const Snapshot& want, const std::vector<bool>& mask) {
  for (int i = 0; i < 2000; ++i)
    if (!mask[i] && !same_cell(t.screen().cell(i % 80 + 1, i / 80 + 1), want.cells[i]))
      return false;
  return true;
}

// Reads until nothing has come for kQuiet.
void until_quiet(PtyTerminal& t) {
  size_t seen = t.output().size();
  auto since = Clock::now();
  t.wait_for([&] {
    if (t.output().size() != seen) {
      seen = t.output().size();
      since = Clock::now();
    }
    return Clock::now() - since >= kQuiet;
  });
}

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// --- processes ---

std::optional<pid_t> parent_of(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream rest(line.substr(close + 2));
  char state;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

// `root` and every process below it.
std::vector<pid_t> process_tree(pid_t root) {
  std::vector<pid_t> tree{root};
  DIR* dir = opendir("/proc");
  if (!dir) return tree;
  while (dirent* e = readdir(dir)) {
    const pid_t pid = std::atoi(e->d_name);
    if (pid <= 0 || pid == root) continue;
    for (auto p = parent_of(pid); p && *p > 1; p = parent_of(*p)) {
      if (*p == root) {
        tree.push_back(pid);
        break;
      }
    }
  }
  closedir(dir);
  return tree;
}

long status_kb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return 0;
}

std::string comm_of(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string c;
  std::getline(comm, c);
  return c;
}

// The peak resident memory of every process of the menu, summed.
long peak_memory_kb(pid_t root, std::string* names) {
  long sum = 0;
  for (pid_t pid : process_tree(root)) {
    const long kb = status_kb(pid, "VmHWM");
    sum += kb;
    if (names) *names += " " + comm_of(pid) + " " + std::to_string(kb) + " kB";
  }
  return sum;
}

// Nanoseconds the process has run on a CPU.
long long cpu_ns(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  f >> ns;
  return ns;
}

// --- the menus ---

struct Menu {
  std::string name;
  std::string program;
  std::vector<std::string> start_args;  // for the first frame
  std::vector<std::string> loop_args;   // the menu in its loop
  std::vector<std::pair<std::string, std::string>> env;
  std::string quit;  // the key that leaves
  // The keys to the entry that runs /bin/true and back, one run each.
  std::vector<std::vector<std::string>> round_trips;
  // The first frame is there (all of it may not have come yet).
  std::function<bool(const PtyTerminal&)> drawn;
};

struct Figures {
  double start_ms = -1;
  std::vector<double> trip_ms;     // per round trip
  std::vector<double> trip_bytes;  // per round trip
  double move_bytes = -1;
  double memory_kb = -1;
  std::string memory_detail;
};

std::optional<std::string> find_program(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    const std::string path = std::string(dir) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return std::nullopt;
}

std::vector<std::string> peer_arguments(const std::string& program) {
  std::vector<std::string> args{program, "--menu", "Choose a program", "20", "60", "10"};
  const char* titles[] = {"Word processor", "True",   "Spreadsheet", "Database", "Games",
                          "Utilities",      "Editor", "Mail",        "News",     "Calendar"};
  for (int i = 0; i < 10; ++i) {
    args.push_back(std::to_string(i + 1));
    args.push_back(titles[i]);
  }
  return args;
}

Menu peer(const std::string& name, const std::string& path) {
  Menu m;
  m.name = name;
  m.program = "/bin/sh";
  const auto args = peer_arguments(path);
  m.start_args = {"-c", "exec \"$@\" 2>/dev/null", "sh"};
  m.start_args.insert(m.start_args.end(), args.begin(), args.end());
  m.loop_args = {"-c", "while \"$@\" 2>/dev/null; do /bin/true; done", "sh"};
  m.loop_args.insert(m.loop_args.end(), args.begin(), args.end());
  m.quit = "\x1b";
  m.round_trips = {{kDown, "\r"}};
  m.drawn = [](const PtyTerminal& t) {
    for (int row = 1; row <= 25; ++row)
      if (t.screen().row_text(row).find("Calendar") != std::string::npos) return true;
    return false;
  };
  return m;
}

// A C: drive with the menu system and ten entries: the second runs
// /bin/true through tqsys.bat, the third directly.
bool lay_out_tqm(const std::string& tqm, const std::string& dir) {
  const fs::path c = fs::path(dir) / "C" / "TQMENU";
  std::error_code ec;
  fs::create_directories(c, ec);
  std::ofstream dat(c / "TQM.DAT", std::ios::binary);
  const char* entries[][2] = {
      {"Word processor", "D:\\bin\\true"}, {"True", "D:\\bin\\true"},
      {"True (direct)", "D:\\bin\\true|"}, {"Database", "D:\\bin\\true"},
      {"Games", "D:\\bin\\true"},          {"Utilities", "D:\\bin\\true"},
      {"Editor", "D:\\bin\\true"},         {"Mail", "D:\\bin\\true"},
      {"News", "D:\\bin\\true"},           {"Calendar", "D:\\bin\\true"},
  };
  for (const auto& e : entries) dat << e[0] << "\r\n" << e[1] << "\r\n";
  dat.close();
  // The demo lays out the rest around this menu.
  PtyTerminal t(tqm, {"--demo", dir}, PtyTerminal::Options{kTerm, 80, 25, {{"TQ_SOUND", "off"}}});
  const bool ok =
      t.wait_for([&] { return t.screen().row_text(17).find("TQ MENU") != std::string::npos; });
  t.send("\x1b[21~");
  t.wait_for_exit();
  return ok && static_cast<bool>(dat);
}

Menu tqm_menu(const std::string& tqm, const std::string& dir) {
  Menu m;
  m.name = "tqm";
  m.program = tqm;
  // As the user types it, on the drives the demo laid out.
  m.env = {{"TQ_SOUND", "off"}, {"TQ_DRIVES", "C=" + dir + "/C;D=/"}};
  m.quit = "\x1b[21~";
  m.round_trips = {{kDown, "\r"}, {kDown, kDown, "\r"}};
  m.drawn = [](const PtyTerminal& t) {
    // The legend, the clock and the highlight on the first entry, and the
    // last row of the background.
    constexpr int kHighlightBackground = 1;  // DOS red in the terminal's order
    return t.screen().row_text(17).find("TQ MENU Version 2.50") != std::string::npos &&
           t.screen().row_text(20).find(':') != std::string::npos &&
           t.screen().cell(6, 5).bg == kHighlightBackground && t.screen().cell(80, 25).ch != U' ';
  };
  return m;
}

PtyTerminal::Options options(const Menu& m) {
  return PtyTerminal::Options{kTerm, 80, 25, m.env};
}

double start_ms(const Menu& m) {
  std::vector<double> runs;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    PtyTerminal t(m.program, m.start_args, options(m));
    if (!t.wait_for([&] { return m.drawn(t); })) {
      std::printf("  %s: the first frame never showed:\n%s", m.name.c_str(), t.dump().c_str());
      return -1;
    }
    until_quiet(t);
    runs.push_back(ms_between(start, t.last_output_at()));
    t.send(m.quit);
    t.wait_for_exit();
  }
  return median(runs);
}

// Sends `keys`, each once the one before has shown; the bytes they cost.
size_t press(PtyTerminal& t, const std::vector<std::string>& keys) {
  const size_t before = t.output().size();
  for (const auto& k : keys) {
    const Snapshot was = snapshot(t);
    const std::vector<bool> none(2000, false);
    t.send(k);
    t.wait_for([&] { return !shows(t, was, none); });
    until_quiet(t);
  }
  return t.output().size() - before;
}

Figures measure(const Menu& m) {
  Figures f;
  f.start_ms = start_ms(m);
  PtyTerminal t(m.program, m.loop_args, options(m));
  if (!t.wait_for([&] { return m.drawn(t); })) return f;
  until_quiet(t);
  const Snapshot home = snapshot(t);
  t.wait_for([] { return false; }, std::chrono::milliseconds(1100));
  const std::vector<bool> mask = moving_cells(home, snapshot(t));

  std::vector<double> moves;
  f.trip_ms.assign(m.round_trips.size(), -1);
  f.trip_bytes.assign(m.round_trips.size(), -1);
  for (size_t kind = 0; kind < m.round_trips.size(); ++kind) {
    std::vector<double> times, bytes;
    for (int i = 0; i < kRuns; ++i) {
      const auto& keys = m.round_trips[kind];
      const std::vector<std::string> to_entry(keys.begin(), keys.end() - 1);
      const size_t move = press(t, to_entry);
      if (to_entry.size() == 1) moves.push_back(static_cast<double>(move));
      const size_t before = t.output().size();
      const auto start = Clock::now();
      t.send(keys.back());
      // Away from the menu first, then back to it as it started.
      t.wait_for([&] { return !shows(t, home, mask); }, std::chrono::milliseconds(500));
      if (!t.wait_for([&] { return shows(t, home, mask); })) {
        std::printf("  %s: the menu did not come back:\n%s", m.name.c_str(), t.dump().c_str());
        return f;
      }
      until_quiet(t);
      times.push_back(ms_between(start, t.last_output_at()));
      bytes.push_back(static_cast<double>(t.output().size() - before));
    }
    f.trip_ms[kind] = median(times);
    f.trip_bytes[kind] = median(bytes);
  }
  f.move_bytes = median(moves);
  f.memory_kb = static_cast<double>(peak_memory_kb(t.pid(), &f.memory_detail));
  t.send(m.quit);
  t.wait_for_exit();
  return f;
}

// --- the table ---

struct Column {
  std::string name;
  Figures figures;
};

std::string number(double v, const char* unit) {
  if (v < 0) return "-";
  char text[32];
  if (std::string(unit) == "B")
    std::snprintf(text, sizeof text, "%.0f B", v);
  else if (std::string(unit) == "MB")
    std::snprintf(text, sizeof text, "%.1f MB", v / 1024);
  else
    std::snprintf(text, sizeof text, "%.1f ms", v);
  return text;
}

// The best of the peers' values; -1 without peers.
double best_peer(const std::vector<Column>& columns,
                 const std::function<double(const Figures&)>& of) {
  double best = -1;
  for (size_t i = 1; i < columns.size(); ++i) {
    const double v = of(columns[i].figures);
    if (v >= 0 && (best < 0 || v < best)) best = v;
  }
  return best;
}

std::string ratio(double ours, double best) {
  if (ours < 0 || best <= 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", ours / best);
  return text;
}

bool print_table(const std::vector<Column>& columns) {
  std::printf("\n%-44s", "figure (medians of 10)");
  for (const auto& c : columns) std::printf(" %-14s", c.name.c_str());
  std::printf(" %s\n", "tqm / best");
  struct Row {
    const char* name;
    const char* unit;
    std::function<double(const Figures&)> ours, peers;
  };
  auto trip = [](size_t kind) {
    return [kind](const Figures& f) { return kind < f.trip_ms.size() ? f.trip_ms[kind] : -1; };
  };
  auto trip_bytes = [](size_t kind) {
    return
        [kind](const Figures& f) { return kind < f.trip_bytes.size() ? f.trip_bytes[kind] : -1; };
  };
  const std::vector<Row> rows{
      {"start to the last byte of the first frame", "ms",
       [](const Figures& f) { return f.start_ms; }, [](const Figures& f) { return f.start_ms; }},
      {"Enter on /bin/true until back: batch entry", "ms", trip(0), trip(0)},
      {"  direct run (peers: their loop)", "ms", trip(1), trip(0)},
      {"bytes for that round trip: batch entry", "B", trip_bytes(0), trip_bytes(0)},
      {"  direct run", "B", trip_bytes(1), trip_bytes(0)},
      {"bytes per highlight move", "B", [](const Figures& f) { return f.move_bytes; },
       [](const Figures& f) { return f.move_bytes; }},
      {"peak memory, all processes", "MB", [](const Figures& f) { return f.memory_kb; },
       [](const Figures& f) { return f.memory_kb; }},
  };
  std::vector<double> ratios;
  for (const auto& r : rows) {
    std::printf("%-44s", r.name);
    std::printf(" %-14s", number(r.ours(columns[0].figures), r.unit).c_str());
    for (size_t i = 1; i < columns.size(); ++i)
      std::printf(" %-14s", number(r.peers(columns[i].figures), r.unit).c_str());
    const double best = best_peer(columns, r.peers);
    ratios.push_back(best > 0 ? r.ours(columns[0].figures) / best : -1);
    std::printf(" %s\n", ratio(r.ours(columns[0].figures), best).c_str());
  }
  std::printf("memory:%s\n", columns[0].figures.memory_detail.c_str());
  for (size_t i = 1; i < columns.size(); ++i)
    std::printf("memory (%s):%s\n", columns[i].name.c_str(),
                columns[i].figures.memory_detail.c_str());

  const Figures& f = columns[0].figures;
  struct Target {
    const char* what;
    bool met;
  };
  std::vector<Target> targets{
      {"a highlight move costs no more than before",
       f.move_bytes >= 0 && f.move_bytes <= kMoveTarget},
      {"tqm and the menu together in 5 MB", f.memory_kb > 0 && f.memory_kb <= kMemoryTargetKb},
  };
  if (columns.size() > 1) {
    targets.push_back({"start no slower than the best peer", ratios[0] >= 0 && ratios[0] <= 1.0});
    targets.push_back({"batch round trip no slower than the best peer's loop",
                       ratios[1] >= 0 && ratios[1] <= 1.0});
    targets.push_back(
        {"direct run quicker than the best peer's loop", ratios[2] >= 0 && ratios[2] < 1.0});
    targets.push_back({"round-trip bytes at most twice the best peer's",
                       ratios[3] >= 0 && ratios[3] <= 2.0 && ratios[4] >= 0 && ratios[4] <= 2.0});
  }
  bool all = true;
  for (const auto& t : targets) {
    std::printf("  %-56s %s\n", t.what, t.met ? "ok" : "NOT MET");
    all = all && t.met;
  }
  return all;
}

// The CPU time of the process called `name` over kIdle of idling.
bool idle_cpu(PtyTerminal& t, const std::string& name, const char* also) {
  std::optional<pid_t> pid;
  for (pid_t p : process_tree(t.pid()))
    if (comm_of(p) == name) pid = p;
  const size_t bytes_before = t.output().size();
  const long long cpu_before = pid ? cpu_ns(*pid) : -1;
  const auto start = Clock::now();
  t.wait_for([] { return false; }, kIdle);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const long long cpu_after = pid ? cpu_ns(*pid) : -1;
  if (!pid || cpu_before < 0 || cpu_after < 0) {
    std::printf("idle: %s was not found\n", name.c_str());
    return false;
  }
  const double percent = 100.0 * static_cast<double>(cpu_after - cpu_before) / 1e9 / seconds;
  std::printf(
      "idle %.1f s: %s used %.3f ms CPU = %.4f%% of one core (target < %.1f%%)%s"
      " %.1f bytes a second  %s\n",
      seconds, name.c_str(), static_cast<double>(cpu_after - cpu_before) / 1e6, percent,
      kIdleTargetPercent, also, static_cast<double>(t.output().size() - bytes_before) / seconds,
      percent < kIdleTargetPercent ? "ok" : "NOT MET");
  return percent < kIdleTargetPercent;
}

// The menu's CPU over 10 s of idling with its clock, then SETUP.EXE's in its
// main screen (F1), then back (F10).
bool idle(const Menu& m) {
  PtyTerminal t(m.program, m.loop_args, options(m));
  if (!t.wait_for([&] { return m.drawn(t); })) return false;
  until_quiet(t);
  bool ok = idle_cpu(t, "TQMENU.EXE", ", the clock");
  t.send("\x1bOP");  // F1
  const bool setup = t.wait_for(
      [&] { return t.screen().row_text(5).find("TQ MENU SETUP V 2.50") != std::string::npos; });
  if (!setup) std::printf("idle: setup did not start\n%s", t.dump().c_str());
  until_quiet(t);
  ok = setup && idle_cpu(t, "SETUP.EXE", ", the screen") && ok;
  t.send("\x1b[21~");  // F10: setup ends, the menu comes back
  t.wait_for([&] { return m.drawn(t); });
  t.send(m.quit);
  t.wait_for_exit();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: menu_bench TQM\n");
    return 2;
  }
  char dir_template[] = "/tmp/tqm-bench-XXXXXX";
  if (!mkdtemp(dir_template)) return 2;
  const std::string dir = dir_template;
  if (!lay_out_tqm(argv[1], dir)) {
    std::fprintf(stderr, "menu_bench: cannot lay out the menu in %s\n", dir.c_str());
    return 1;
  }
  std::string load;
  std::ifstream("/proc/loadavg") >> load;
  std::printf("TERM=%s, 80x25; load average %s; %ld processors\n", kTerm, load.c_str(),
              sysconf(_SC_NPROCESSORS_ONLN));
  std::vector<Menu> menus{tqm_menu(argv[1], dir)};
  for (const char* name : {"dialog", "whiptail"}) {
    if (auto path = find_program(name))
      menus.push_back(peer(name, *path));
    else
      std::printf("%s is not installed: measured without it\n", name);
  }
  std::vector<Column> columns;
  for (const Menu& m : menus) {
    std::printf("measuring %s ...\n", m.name.c_str());
    std::fflush(stdout);
    columns.push_back({m.name, measure(m)});
  }
  const bool met = print_table(columns);
  const bool idle_met = idle(menus[0]);
  const Figures& ours = columns[0].figures;
  const bool measured = ours.start_ms >= 0 && ours.move_bytes >= 0 && ours.memory_kb > 0 &&
                        std::all_of(ours.trip_ms.begin(), ours.trip_ms.end(),
                                    [](double v) { return v >= 0; });
  std::printf("%s\n", met && idle_met ? "every target met" : "some targets NOT MET (above)");
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return measured ? 0 : 1;
}
