// A robustness run of the menu program: for a fixed set of seeds, a random
// script of keys, pauses and mouse events over a menu with a submenu,
// protected entries, direct runs, passwords and outside programs. The menu
// is started again after every end, as TQM.BAT does. Whatever the script,
// the program never crashes, never spins, keeps its stack flat, leaves a
// well-formed tqsys.bat, writes no other file and leaves a sane screen.
//
// A failure names its seed; TQ_MONKEY_SEED=<seed> runs that seed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/transition.h"
#include "menu/menu_program.h"
#include "menu_rig.h"
#include "platform/disk/disk.h"
#include "platform/exec/exec.h"
#include "platform/keys.h"
#include "read/read_program.h"
#include "timer/timer_program.h"

namespace tq::menu::tests {
namespace {

namespace key = platform::key;
namespace fs = std::filesystem;

constexpr int kSeeds = 40;
constexpr int kStepsPerScript = 400;
// Program ends after which the menu is not started again.
constexpr int kMaxStarts = 30;
// How far apart the outside programs' frames may lie: screens are
// transitions, so every start comes from one of a few call chains of about
// the same depth (they lie within 2 KiB), however many screens came before.
constexpr uintptr_t kStackSpreadLimit = 4 * 1024;

const std::string kProductTitle = "   TQ MENU Version 2.50 ";

// --- the menu under test

const Entries kMainMenu{
    {"Word Perfect", "C:\\WP51\\WP.EXE"},
    {"Tool", "C:\\UTIL\\TOOL.EXE|"},
    {"Secret", "C:\\SECRET\\S.EXE;"},
    {"Games", "*"},
    {"Gone", "C:\\NONE\\GONE.EXE|"},
    {"Locked Games", "*;"},
    {"Batch", "C:\\UTIL\\GO.BAT"},
    {"Empty Sub", "*"},
    {"No Path", "NOPATH"},
    {"Safe Tool", "C:\\UTIL\\TOOL.EXE|;"},
    {"Quitter", "C:\\UTIL\\QUIT.EXE|"},
    {"Scribble", "C:\\UTIL\\DRAW.EXE|"},
    {"Root Prog", "C:\\ROOT.EXE"},
};
// Slot 3 opens MENU3.DAT, slot 5 MENU5.DAT, slot 7 a missing MENU7.DAT.
const Entries kGamesMenu{
    {"Doom", "C:\\DOOM\\DOOM.EXE"},   {"Tool", "C:\\UTIL\\TOOL.EXE|"},
    {"Gone", "C:\\NONE\\X.EXE|"},     {"Protected", "C:\\UTIL\\DRAW.EXE|;"},
    {"Star", "C:\\UTIL\\TOOL.EXE*|"}, {"Batch", "C:\\UTIL\\GO.BAT;"},
};
const Entries kLockedMenu{{"Quake", "C:\\QUAKE\\Q.EXE"}, {"Quitter", "C:\\UTIL\\QUIT.EXE|"}};

const std::vector<std::string> kPasswordWords{
    "exit", "run", "sub", "setup", "Secret", "a b c", std::string(40, 'p')};

const std::vector<std::string> kSpecialCommands{"C:\\UTIL\\TOOL.EXE|", "C:\\GAMES\\SPECIAL.EXE",
                                                "NOSLASH", "", "C:\\NONE\\NO.EXE|"};

// --- the script

struct NamedKey {
  int code;
  const char* name;
};

// Every key of the menu's key table.
constexpr std::array<NamedKey, 14> kTableKeys{{
    {key::kEnter, "Enter"},
    {key::kEscape, "Escape"},
    {key::kSpace, "Space"},
    {key::kF1, "F1"},
    {key::kF2, "F2"},
    {key::kF3, "F3"},
    {key::kF4, "F4"},
    {key::kF5, "F5"},
    {key::kF10, "F10"},
    {key::kUp, "Up"},
    {key::kLeft, "Left"},
    {key::kRight, "Right"},
    {key::kDown, "Down"},
    {key::kCtrlF5, "Ctrl-F5"},
}};

// Extended keys without a command of their own, and the editing keys of
// the fields.
constexpr std::array<NamedKey, 12> kOtherKeys{{
    {key::kF6, "F6"},
    {key::kF7, "F7"},
    {key::kF8, "F8"},
    {key::kF9, "F9"},
    {key::kHome, "Home"},
    {key::kEnd, "End"},
    {key::kPgUp, "PgUp"},
    {key::kPgDn, "PgDn"},
    {key::kInsert, "Insert"},
    {key::kDelete, "Delete"},
    {key::kBackspace, "Backspace"},
    {key::kTab, "Tab"},
}};

class Monkey {
 public:
  Monkey(int seed, platform::sim::SimHost& host)
      : rng_(static_cast<unsigned>(seed)), host_(&host) {}

  std::mt19937& rng() { return rng_; }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int percent) { return below(100) < percent; }

  void key(int code, std::string name) {
    host_->key_code(code);
    log(std::move(name));
  }
  void text(const std::string& s) {
    host_->type(s);
    log("\"" + s + "\"");
  }
  void pause(int64_t ms) {
    host_->pause_ms(ms);
    at_ms_ += ms;
    if (ms > 0) log("pause " + std::to_string(ms));
  }
  void mouse_by(int dx, int dy) {
    host_->mouse_by(dx, dy);
    log("mouse_by " + std::to_string(dx) + "," + std::to_string(dy));
  }
  void mouse_to(int x, int y) {
    host_->mouse_to(x, y);
    log("mouse_to " + std::to_string(x) + "," + std::to_string(y));
  }
  void buttons(uint8_t mask) {
    host_->mouse_buttons(mask);
    log("buttons " + std::to_string(mask));
  }

  // The steps handed over by script time `now_ms` (the last `before` of
  // them) and the next few, each with the script time before which it
  // cannot be handed over, for the replay of a failure.
  std::string steps_near(int64_t now_ms, size_t before = 30, size_t after = 5) const {
    size_t next = 0;
    while (next < log_.size() && log_[next].at_ms <= now_ms) ++next;
    const size_t from = next > before ? next - before : 0;
    const size_t to = std::min(log_.size(), next + after);
    std::ostringstream out;
    for (size_t i = from; i < to; ++i)
      out << (i == next ? "  -- later steps:\n" : "") << "  #" << i << " @" << log_[i].at_ms
          << "ms " << log_[i].what << "\n";
    return out.str();
  }

 private:
  struct Logged {
    int64_t at_ms;
    std::string what;
  };
  void log(std::string what) { log_.push_back({at_ms_, std::move(what)}); }

  std::mt19937 rng_;
  platform::sim::SimHost* host_;
  std::vector<Logged> log_;
  int64_t at_ms_ = 0;
};

struct Move {
  int weight;
  void (*make)(Monkey&);
};

const std::vector<Move>& moves() {
  static const std::vector<Move> kMoves{
      {30,
       [](Monkey& m) {
         const auto& k = kTableKeys[static_cast<size_t>(m.below(kTableKeys.size()))];
         m.key(k.code, k.name);
       }},
      {8,
       [](Monkey& m) {
         const char c = static_cast<char>((m.chance(50) ? 'a' : 'A') + m.below(26));
         m.key(static_cast<uint8_t>(c), std::string(1, c));
       }},
      {2, [](Monkey& m) { m.key(3, "Ctrl-C"); }},
      {4,
       [](Monkey& m) {
         const auto& k = kOtherKeys[static_cast<size_t>(m.below(kOtherKeys.size()))];
         m.key(k.code, k.name);
       }},
      {3,
       [](Monkey& m) {
         const int code = 1 + m.below(255);
         m.key(code, "code " + std::to_string(code));
       }},
      {3,
       [](Monkey& m) {
         const int code = 256 + m.below(256);
         m.key(code, "code " + std::to_string(code));
       }},
      {6,
       [](Monkey& m) {
         // A password, right for some slot or not, and Enter.
         m.text(kPasswordWords[static_cast<size_t>(m.below(kPasswordWords.size()))]);
         m.key(key::kEnter, "Enter");
       }},
      {10,
       [](Monkey& m) {
         // Mostly short pauses; now and then long enough for the blanker.
         const int64_t ms = m.chance(80) ? m.below(2000) : 1000LL * m.below(71);
         m.pause(ms);
       }},
      {5,
       [](Monkey& m) {
         const int n = 1 + m.below(8);
         for (int i = 0; i < n; ++i) {
           m.mouse_by(m.below(121) - 60, m.below(121) - 60);
           if (m.chance(30)) m.pause(m.below(100));
         }
       }},
      {1, [](Monkey& m) { m.mouse_to(1 + m.below(80), 1 + m.below(25)); }},
      {4,
       [](Monkey& m) {
         // A click of either button, or both.
         const uint8_t mask = static_cast<uint8_t>(m.chance(70) ? 1 : m.chance(80) ? 2 : 3);
         m.buttons(mask);
         m.pause(m.below(300));
         m.buttons(0);
       }},
      {3,
       [](Monkey& m) {
         // A double click: the second press inside the window or just past
         // it.
         m.buttons(1);
         m.pause(m.below(120));
         m.buttons(0);
         m.pause(m.below(500));
         m.buttons(1);
         m.pause(m.below(120));
         m.buttons(0);
       }},
  };
  return kMoves;
}

void make_script(Monkey& m) {
  int total = 0;
  for (const Move& move : moves()) total += move.weight;
  for (int step = 0; step < kStepsPerScript; ++step) {
    int pick = m.below(total);
    for (const Move& move : moves()) {
      if (pick < move.weight) {
        move.make(m);
        break;
      }
      pick -= move.weight;
    }
  }
}

// --- what is checked

using Tree = std::map<std::string, std::string>;

// Every file under `root` by its relative path, with its bytes.
Tree files_under(const std::string& root) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    tree[fs::relative(entry.path(), root).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
  return tree;
}

// What is wrong with tqsys.bat, or "" when it is one empty line or the seven
// lines of a hand-off with the fixed lines in place.
std::string tqsys_fault(const std::optional<std::string>& bytes) {
  if (!bytes) return "no tqsys.bat";
  if (*bytes == "\r\n") return "";
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = bytes->find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(bytes->substr(from, at - from));
  if (from != bytes->size()) return "text after the last CR LF";
  if (lines.size() != 7) return std::to_string(lines.size()) + " lines";
  for (const std::string& line : lines)
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
      return "a CR, LF or NUL inside a line";
  if (lines[0] != " ECHO OFF     " || lines[4] != "C:" || lines[5] != "cd\\" || lines[6] != "tqm")
    return "a fixed line changed";
  if (lines[1] != "C:") return "drive line " + lines[1];
  if (lines[2].rfind("cd\\", 0) != 0) return "directory line " + lines[2];
  if (lines[3].empty()) return "no program line";
  return "";
}

// What is wrong with the menu screen when no box stands over its lower part,
// or "".
std::string menu_screen_fault(const MenuRig& r) {
  if (r.text(26, 17, 24) != kProductTitle) return "product title damaged";
  if (r.text(26, 18, 24) != " Hard Disk Program Menu ") return "credit line damaged";
  if (r.text(6, 19, 16) != "F2=Documentation" || r.text(55, 18, 15) != "F4=Blank Screen")
    return "legend damaged";
  // The password field's red cells look like a highlight; count only without
  // the prompt.
  if (r.text(7, 12, 20) == "Enter your password:") return "";
  int highlights = 0;
  for (int y : kGridRows)
    for (int x : kGridColumns)
      if (r.attr_run(x, y, kTitleCells) == formats::kBuiltinColors.main.highlight_color)
        ++highlights;
  if (highlights > 1) return std::to_string(highlights) + " highlights";
  return "";
}

bool menu_screen_up(const MenuRig& r) {
  return r.text(6, 18, 12) == "F1=Run SETUP" && r.text(29, 7, 23) != "SECONDS TILL DETONATION";
}

// --- one seed

class MonkeyRun {
 public:
  explicit MonkeyRun(int seed) : seed_(seed), monkey_(seed, r_.host) {}

  void run() {
    arrange();
    make_script(monkey_);
    bool script_ended = false;
    try {
      script_ended = r_.run_then([&] { start_again_and_again(); });
    } catch (const platform::sim::BusyWaiting&) {
      fail("a busy loop");
    } catch (const common::Transition& t) {
      fail("a transition to screen " + std::to_string(t.target) + " left the program");
    } catch (const std::exception& e) {
      fail(std::string("exception: ") + e.what());
    }
    if (script_ended && !in_child_ && menu_screen_up(r_))
      if (const std::string f = menu_screen_fault(r_); !f.empty()) fail("at the end: " + f);
    if (stack_high_ - stack_low_ > kStackSpreadLimit && stack_low_ <= stack_high_)
      fail("the stack grew by " + std::to_string(stack_high_ - stack_low_) + " bytes");
  }

  int starts() const { return starts_; }

 private:
  void arrange() {
    auto& m = monkey_;
    formats::MenuConfig& config = r_.config;
    const int directions[] = {0, 0, 0, 1, 1, 2};
    config.menu_direction = static_cast<uint16_t>(directions[m.below(6)]);
    config.double_click = m.chance(50) ? 1 : 0;
    config.slide = m.chance(50) ? 1 : 0;
    const int8_t delays[] = {0, 1, 1, -1};
    config.blank_delay = delays[m.below(4)];
    config.set_command(kSpecialCommands[static_cast<size_t>(m.below(kSpecialCommands.size()))]);
    for (int kind = 1; kind <= 4; ++kind)
      if (m.chance(60))
        r_.set_password(kind, kPasswordWords[static_cast<size_t>(m.below(kPasswordWords.size()))]);

    r_.main_menu(kMainMenu);
    r_.menu_file("MENU3.DAT", kGamesMenu);
    r_.menu_file("MENU5.DAT", kLockedMenu);
    for (const char* file : {"UTIL/TOOL.EXE", "UTIL/QUIT.EXE", "UTIL/DRAW.EXE", "WP51/WP.EXE",
                             "DOOM/DOOM.EXE", "QUAKE/Q.EXE", "ROOT.EXE"})
      r_.rig.put_file(file, "");
    r_.rig.put_file("UTIL/GO.BAT", "@ECHO OFF\r\n");
    r_.rig.put_file("SECRET/README.TXT", "");

    add_child("C:\\UTIL\\TOOL.EXE", [this](platform::Machine& machine) {
      if (machine.disk().current_path() != "C:\\UTIL") fail("a direct run outside its folder");
      if (r_.text(1, 12, 80).find("Now Loading") == std::string::npos)
        fail("a direct run without its notice");
      return 0;
    });
    add_child("C:\\UTIL\\QUIT.EXE",
              [](platform::Machine&) -> int { throw platform::ProgramExit{3}; });
    add_child("C:\\UTIL\\DRAW.EXE", [this](platform::Machine& machine) {
      // Scribbles over the screen and leaves in another folder.
      for (int i = 0; i < 200; ++i)
        machine.video.set_cell(1 + monkey_.below(80), 1 + monkey_.below(25),
                               static_cast<uint8_t>(monkey_.below(256)),
                               static_cast<uint8_t>(monkey_.below(256)));
      machine.disk().change_directory("\\");
      return 1;
    });
    if (monkey_.chance(70)) {
      add_child("C:\\TQMENU\\SETUP.EXE", [this](platform::Machine&) {
        check_menu_screen("setup started");
        return 0;
      });
    }
    // The guide is always there, so that F2 looks at the stack often.
    if (monkey_.chance(30)) {
      r_.put("TQMENU.DOC", "The guide.\r\nSecond line.\r\n");
      add_child("C:\\TQMENU\\READ.EXE", [](platform::Machine& machine) {
        return read::run_read_program(machine, {"C:\\TQMENU\\READ.EXE", "TQMENU.DOC"});
      });
    } else {
      add_child("C:\\TQMENU\\READ.EXE", [this](platform::Machine& machine) {
        if (machine.disk().current_path() != "C:\\TQMENU") fail("the guide outside home");
        check_menu_screen("the guide started");
        return 0;
      });
    }
    switch (monkey_.below(3)) {
      case 0:
        add_child("C:\\TQMENU\\TIMER.EXE", [](platform::Machine& machine) {
          return timer::run_timer_program(machine, {"C:\\TQMENU\\TIMER.EXE"});
        });
        break;
      case 1:
        add_child("C:\\TQMENU\\TIMER.EXE", [this](platform::Machine&) {
          if (r_.text(29, 7, 23) != "SECONDS TILL DETONATION")
            fail("the countdown without its box");
          return 0;
        });
        break;
      default:
        break;  // no joke
    }
  }

  // A fake outside program; its file is put where the menu looks for it.
  void add_child(const std::string& dos_path, std::function<int(platform::Machine&)> body) {
    if (dos_path.rfind("C:\\TQMENU\\", 0) == 0) r_.put(dos_path.substr(10), "");
    r_.exec.add_program(dos_path, [this, body = std::move(body)](platform::Machine& machine,
                                                                 const std::vector<std::string>&) {
      note_stack();
      // A child that waits for a key when the script runs out keeps it set.
      in_child_ = true;
      try {
        const int code = body(machine);
        in_child_ = false;
        return code;
      } catch (const platform::ProgramExit&) {
        in_child_ = false;
        throw;
      }
    });
  }

  void note_stack() {
    const auto at = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    stack_low_ = std::min(stack_low_, at);
    stack_high_ = std::max(stack_high_, at);
  }

  void check_menu_screen(const std::string& when) {
    if (const std::string f = menu_screen_fault(r_); !f.empty()) fail(when + ": " + f);
  }

  // As TQM.BAT: the menu, then tqsys.bat, then the menu again.
  void start_again_and_again() {
    const std::string root = r_.rig.host_folder();
    const std::string tqsys = root + "/TQMENU/TQSYS.BAT";
    const Tree before = files_under(root);
    for (starts_ = 0; starts_ < kMaxStarts; ++starts_) {
      fs::remove(tqsys);
      r_.rig.disk.select_drive(2);
      r_.rig.disk.change_directory("\\TQMENU");
      in_child_ = false;
      const int code = run_menu_program(r_.machine, r_.own_path);
      if (code != 0) fail("exit code " + std::to_string(code));
      const auto bytes = r_.tqsys();
      if (const std::string f = tqsys_fault(bytes); !f.empty()) {
        fail("tqsys.bat: " + f);
        return;
      }
      if (*bytes == "\r\n") {
        for (int y = 1; y <= platform::kScreenRows; ++y)
          if (r_.text(1, y, 80) != std::string(80, ' ') || r_.attr_run(1, y, 80) != 0x07)
            fail("the exit to DOS left row " + std::to_string(y) + " behind");
      } else if (r_.text(1, 12, 80).find("Now Loading") == std::string::npos) {
        fail("a hand-off without its notice");
      }
      Tree after = files_under(root);
      after.erase("TQMENU/TQSYS.BAT");
      if (after != before) {
        fail("files other than tqsys.bat changed");
        return;
      }
    }
  }

  void fail(const std::string& what) {
    if (failed_) return;  // the first fault tells the story
    failed_ = true;
    ADD_FAILURE() << "seed " << seed_ << " (replay with TQ_MONKEY_SEED=" << seed_ << "): " << what
                  << "\nat script time " << r_.host.now_ms() << " ms, start " << starts_
                  << ", script " << (r_.host.script_empty() ? "used up" : "not used up")
                  << "\nsteps:\n"
                  << monkey_.steps_near(r_.host.now_ms()) << "screen:\n"
                  << r_.dump();
  }

  int seed_;
  MenuRig r_;
  Monkey monkey_;
  int starts_ = 0;
  bool in_child_ = false;
  bool failed_ = false;
  uintptr_t stack_low_ = UINTPTR_MAX;
  uintptr_t stack_high_ = 0;
};

TEST(Monkey, RandomScriptsNeverBreakTheMenu) {
  std::vector<int> seeds;
  if (const char* one = std::getenv("TQ_MONKEY_SEED")) {
    seeds.push_back(std::atoi(one));
  } else {
    for (int seed = 1; seed <= kSeeds; ++seed) seeds.push_back(seed);
  }
  int starts = 0;
  for (int seed : seeds) {
    MonkeyRun run(seed);
    run.run();
    starts += run.starts();
  }
  // The scripts reach the program's ends, not only its first screen.
  EXPECT_GT(starts, static_cast<int>(seeds.size()));
}

}  // namespace
}  // namespace tq::menu::tests
