// The real menu's figures beside the quickest terminal menus of Debian.
//
// On one 80x25 pseudo-terminal (xterm-256color) in one run: `tqm` over a
// menu of ten entries, and, when they are installed, `dialog --menu` and
// `whiptail --menu` with ten entries: started as they are for the first
// frame, and each in a shell loop that runs /bin/true after every choice, as
// a menu that starts programs would. For each: the time from the start to
// the last byte of the first frame and its bytes; Enter on an entry that runs
// /bin/true, until the menu is back (tqm: a batch entry and a direct run);
// the bytes of that round trip; the bytes of one highlight move; the peak
// memory of all its processes and their proportional share now (PSS).
// Medians of ten, the programs taking turns run by run, the machine's load
// average beside each figure, and tqm's figure over the best peer's. Then
// the menu's idle CPU and its clock, and the bytes of setup's main screen.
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
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "process_cpu.h"
#include "process_figures.h"
#include "pty_terminal.h"
#include "screen_compare.h"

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
constexpr size_t kSetupScreenTarget = 4 * 1024;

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
  return tq::testing::same_look(a, b);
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
  tq::bench::until_quiet(t, kQuiet);
}

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

using tq::bench::median;

// --- processes ---

using tq::bench::comm_of;
using tq::bench::process_tree;
using tq::bench::pss_kb;
using tq::bench::status_kb;
using tq::bench::cpu_ns;

// --- the menus ---

struct Menu {
  std::string name;
  std::string program;                  // for the first frame
  std::vector<std::string> start_args;
  std::string loop_program;  // the menu in its loop; empty: `program`
  std::vector<std::string> loop_args;
  std::vector<std::pair<std::string, std::string>> env;
  std::string quit;  // the key that leaves
  // The keys to the entry that runs /bin/true and back, one run each.
  std::vector<std::vector<std::string>> round_trips;
  // The first frame is there (all of it may not have come yet).
  std::function<bool(const PtyTerminal&)> drawn;
};

// A median and the load average (one minute) as its runs ended.
struct Figure {
  double value = -1;
  double load = -1;
};

struct Figures {
  Figure start_ms, start_bytes;
  std::vector<Figure> trip_ms;     // per round trip
  std::vector<Figure> trip_bytes;  // per round trip
  Figure move_bytes;
  Figure memory_kb, pss_kb;
  double alone_kb = -1;  // the menu program's own peak, without its loop
  std::string memory_detail;
};

using tq::bench::find_program;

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
  m.program = path;
  const auto args = peer_arguments(path);
  m.start_args.assign(args.begin() + 1, args.end());
  m.loop_program = "/bin/sh";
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
           t.screen().cell(6, 5).bg == kHighlightBackground &&
           !tq::testing::same_look(t.screen().cell(80, 25), VtCell{});
  };
  return m;
}

PtyTerminal::Options options(const Menu& m) {
  return PtyTerminal::Options{kTerm, 80, 25, m.env};
}

using tq::bench::load_average;

Figure figure(const std::vector<double>& runs) {
  return Figure{median(runs), load_average()};
}


// One start: the time to the last byte of the first frame and its bytes;
// false when the frame never showed.
bool one_start(const Menu& m, std::vector<double>& ms, std::vector<double>& bytes) {
  const auto start = Clock::now();
  PtyTerminal t(m.program, m.start_args, options(m));
  if (!t.wait_for([&] { return m.drawn(t); })) {
    std::printf("  %s: the first frame never showed:\n%s", m.name.c_str(), t.dump().c_str());
    return false;
  }
  until_quiet(t);
  ms.push_back(ms_between(start, t.last_output_at()));
  bytes.push_back(static_cast<double>(t.output().size()));
  t.send(m.quit);
  t.wait_for_exit();
  return true;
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

// A menu in its loop, and the runs measured on it so far.
struct Loop {
  const Menu* menu = nullptr;
  std::unique_ptr<PtyTerminal> t;
  Snapshot home;
  std::vector<bool> mask;
  bool failed = false;
  std::vector<double> moves;
  std::vector<std::vector<double>> times, bytes;  // per kind of round trip
};

// One round trip of `kind`: the move to the entry, Enter, until the menu is
// back as it started.
void one_trip(Loop& l, size_t kind) {
  const auto& keys = l.menu->round_trips[kind];
  const std::vector<std::string> to_entry(keys.begin(), keys.end() - 1);
  const size_t move = press(*l.t, to_entry);
  if (to_entry.size() == 1) l.moves.push_back(static_cast<double>(move));
  const size_t before = l.t->output().size();
  const auto start = Clock::now();
  l.t->send(keys.back());
  // Away from the menu first, then back to it as it started.
  l.t->wait_for([&] { return !shows(*l.t, l.home, l.mask); }, std::chrono::milliseconds(500));
  if (!l.t->wait_for([&] { return shows(*l.t, l.home, l.mask); })) {
    std::printf("  %s: the menu did not come back:\n%s", l.menu->name.c_str(), l.t->dump().c_str());
    for (int i = 0; i < 2000; ++i) {
      const VtCell a = l.home.cells[i], b = l.t->screen().cell(i % 80 + 1, i / 80 + 1);
      if (!l.mask[i] && !same_cell(a, b))
        std::printf("  (%d,%d) was U+%04X %d/%d, is U+%04X %d/%d\n", i % 80 + 1, i / 80 + 1,
                    static_cast<unsigned>(a.ch), a.fg, a.bg, static_cast<unsigned>(b.ch), b.fg, b.bg);
    }
    l.failed = true;
    return;
  }
  until_quiet(*l.t);
  l.times[kind].push_back(ms_between(start, l.t->last_output_at()));
  l.bytes[kind].push_back(static_cast<double>(l.t->output().size() - before));
}

// Every figure of every menu, the menus taking turns run by run so that a
// change in the machine's load falls on all of them alike.
std::vector<Figures> measure(const std::vector<Menu>& menus) {
  std::vector<Figures> figures(menus.size());
  std::vector<std::vector<double>> start_ms(menus.size()), start_bytes(menus.size());
  std::vector<bool> started(menus.size(), true);
  for (int i = 0; i < kRuns; ++i)
    for (size_t k = 0; k < menus.size(); ++k)
      if (started[k]) started[k] = one_start(menus[k], start_ms[k], start_bytes[k]);
  for (size_t k = 0; k < menus.size(); ++k) {
    if (!started[k]) continue;
    figures[k].start_ms = figure(start_ms[k]);
    figures[k].start_bytes = figure(start_bytes[k]);
  }

  std::vector<Loop> loops;
  for (const Menu& m : menus) {
    Loop l;
    l.menu = &m;
    const std::string& program = m.loop_program.empty() ? m.program : m.loop_program;
    l.t = std::make_unique<PtyTerminal>(program, m.loop_args, options(m));
    l.failed = !l.t->wait_for([&] { return m.drawn(*l.t); });
    l.times.resize(m.round_trips.size());
    l.bytes.resize(m.round_trips.size());
    loops.push_back(std::move(l));
  }
  for (Loop& l : loops) {
    if (l.failed) continue;
    until_quiet(*l.t);
    l.home = snapshot(*l.t);
  }
  // A clock shows its seconds change within this time.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (Loop& l : loops) {
    if (l.failed) continue;
    until_quiet(*l.t);
    l.mask = moving_cells(l.home, snapshot(*l.t));
  }
  size_t kinds = 0;
  for (const Menu& m : menus) kinds = std::max(kinds, m.round_trips.size());
  for (size_t kind = 0; kind < kinds; ++kind) {
    for (int i = 0; i < kRuns; ++i)
      for (Loop& l : loops)
        if (!l.failed && kind < l.menu->round_trips.size()) one_trip(l, kind);
    for (size_t k = 0; k < loops.size(); ++k) {
      if (loops[k].failed || kind >= menus[k].round_trips.size()) continue;
      figures[k].trip_ms.resize(menus[k].round_trips.size());
      figures[k].trip_bytes.resize(menus[k].round_trips.size());
      figures[k].trip_ms[kind] = figure(loops[k].times[kind]);
      figures[k].trip_bytes[kind] = figure(loops[k].bytes[kind]);
    }
  }
  for (size_t k = 0; k < loops.size(); ++k) {
    Loop& l = loops[k];
    if (l.failed) continue;
    Figures& f = figures[k];
    f.move_bytes = figure(l.moves);
    long peak = 0, pss = 0;
    for (pid_t pid : process_tree(l.t->pid())) {
      const long kb = status_kb(pid, "VmHWM");
      const std::string name = comm_of(pid);
      peak += kb;
      pss += pss_kb(pid);
      if (name == menus[k].name) f.alone_kb = static_cast<double>(kb);
      f.memory_detail += " " + name + " " + std::to_string(kb) + " kB";
    }
    f.memory_kb = Figure{static_cast<double>(peak), load_average()};
    f.pss_kb = Figure{static_cast<double>(pss), load_average()};
    l.t->send(menus[k].quit);
    l.t->wait_for_exit();
  }
  return figures;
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
                 const std::function<Figure(const Figures&)>& of) {
  double best = -1;
  for (size_t i = 1; i < columns.size(); ++i) {
    const double v = of(columns[i].figures).value;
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

// A figure and, in brackets, the load average as it was measured.
std::string cell(const Figure& f, const char* unit) {
  if (f.value < 0) return "-";
  char load[16];
  std::snprintf(load, sizeof load, " (%.1f)", f.load);
  return number(f.value, unit) + load;
}

// The figures of the table's rows, tqm's and the peers' (a row of tqm's
// direct run sets the peers' loop beside it).
struct Row {
  const char* name;
  const char* unit;
  std::function<Figure(const Figures&)> ours, peers;
};

std::vector<Row> table_rows() {
  auto trip = [](size_t kind) {
    return [kind](const Figures& f) { return kind < f.trip_ms.size() ? f.trip_ms[kind] : Figure{}; };
  };
  auto trip_bytes = [](size_t kind) {
    return [kind](const Figures& f) {
      return kind < f.trip_bytes.size() ? f.trip_bytes[kind] : Figure{};
    };
  };
  auto field = [](Figure Figures::*member) {
    return [member](const Figures& f) { return f.*member; };
  };
  return {
      {"start to the last byte of the first frame", "ms", field(&Figures::start_ms),
       field(&Figures::start_ms)},
      {"bytes of the first frame, from the start", "B", field(&Figures::start_bytes),
       field(&Figures::start_bytes)},
      {"Enter on /bin/true until back: batch entry", "ms", trip(0), trip(0)},
      {"  direct run (peers: their loop)", "ms", trip(1), trip(0)},
      {"bytes for that round trip: batch entry", "B", trip_bytes(0), trip_bytes(0)},
      {"  direct run", "B", trip_bytes(1), trip_bytes(0)},
      {"bytes per highlight move", "B", field(&Figures::move_bytes), field(&Figures::move_bytes)},
      {"peak memory (RSS), all processes", "MB", field(&Figures::memory_kb),
       field(&Figures::memory_kb)},
      {"  their proportional share now (PSS)", "MB", field(&Figures::pss_kb),
       field(&Figures::pss_kb)},
  };
}

enum RowIndex { kStart, kStartBytes, kBatch, kDirect, kBatchBytes, kDirectBytes, kMove, kPeak };

bool print_table(const std::vector<Column>& columns) {
  std::printf("\n%-44s", "figure (medians of 10; load average)");
  for (const auto& c : columns) std::printf(" %-20s", c.name.c_str());
  std::printf(" %s\n", "tqm / best");
  const std::vector<Row> rows = table_rows();
  std::vector<double> ratios;
  for (const auto& r : rows) {
    std::printf("%-44s", r.name);
    std::printf(" %-20s", cell(r.ours(columns[0].figures), r.unit).c_str());
    for (size_t i = 1; i < columns.size(); ++i)
      std::printf(" %-20s", cell(r.peers(columns[i].figures), r.unit).c_str());
    const double best = best_peer(columns, r.peers);
    const double ours = r.ours(columns[0].figures).value;
    ratios.push_back(best > 0 && ours >= 0 ? ours / best : -1);
    std::printf(" %s\n", ratio(ours, best).c_str());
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
  auto at_most = [&](RowIndex row, double limit) {
    return ratios[row] >= 0 && ratios[row] <= limit;
  };
  std::vector<Target> targets{
      {"a highlight move costs no more than before",
       f.move_bytes.value >= 0 && f.move_bytes.value <= kMoveTarget},
      {"tqm and the menu together in 5 MB",
       f.memory_kb.value > 0 && f.memory_kb.value <= kMemoryTargetKb},
  };
  if (columns.size() > 1) {
    targets.push_back({"start at most 0.8x the best peer's", at_most(kStart, 0.8)});
    targets.push_back({"first-frame bytes at most the best peer's", at_most(kStartBytes, 1.0)});
    targets.push_back({"batch round trip at most 0.6x the best peer's loop", at_most(kBatch, 0.6)});
    targets.push_back({"direct run quicker than the best peer's loop",
                       ratios[kDirect] >= 0 && ratios[kDirect] < 1.0});
    targets.push_back({"round-trip bytes at most the best peer's",
                       at_most(kBatchBytes, 1.0) && at_most(kDirectBytes, 1.0)});
  }
  for (size_t i = 1; i < columns.size(); ++i) {
    if (columns[i].name != "dialog") continue;
    const double dialog_alone = columns[i].figures.alone_kb;
    targets.push_back({"tqm and the menu together at most dialog's own peak",
                       dialog_alone > 0 && f.memory_kb.value > 0 &&
                           f.memory_kb.value <= dialog_alone});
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
  const size_t before_setup = t.output().size();
  t.send("\x1bOP");  // F1
  const bool setup = t.wait_for(
      [&] { return t.screen().row_text(5).find("TQ MENU SETUP V 2.50") != std::string::npos; });
  if (!setup) std::printf("idle: setup did not start\n%s", t.dump().c_str());
  until_quiet(t);
  const size_t setup_bytes = t.output().size() - before_setup;
  std::printf("setup's main screen over the menu (F1): %zu bytes (target < %zu)  %s\n",
              setup_bytes, kSetupScreenTarget, setup_bytes < kSetupScreenTarget ? "ok" : "NOT MET");
  ok = setup_bytes < kSetupScreenTarget && ok;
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
  std::printf("TERM=%s, 80x25; load average %.2f; %ld processors\n", kTerm, load_average(),
              sysconf(_SC_NPROCESSORS_ONLN));
  std::vector<Menu> menus{tqm_menu(argv[1], dir)};
  for (const char* name : {"dialog", "whiptail"}) {
    if (auto path = find_program(name))
      menus.push_back(peer(name, *path));
    else
      std::printf("%s is not installed: measured without it\n", name);
  }
  std::printf("measuring, the menus taking turns ...\n");
  std::fflush(stdout);
  const std::vector<Figures> figures = measure(menus);
  std::vector<Column> columns;
  for (size_t k = 0; k < menus.size(); ++k) columns.push_back({menus[k].name, figures[k]});
  const bool met = print_table(columns);
  const bool idle_met = idle(menus[0]);
  const Figures& ours = columns[0].figures;
  const bool measured = ours.start_ms.value >= 0 && ours.move_bytes.value >= 0 &&
                        ours.memory_kb.value > 0 && !ours.trip_ms.empty() &&
                        std::all_of(ours.trip_ms.begin(), ours.trip_ms.end(),
                                    [](const Figure& v) { return v.value >= 0; });
  std::printf("%s\n", met && idle_met ? "every target met" : "some targets NOT MET (above)");
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return measured ? 0 : 1;
}
