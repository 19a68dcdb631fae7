// The menu program's state: everything that lives for the whole run and that
// every screen is drawn afresh from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/mouse_steps.h"
#include "formats/color_set.h"
#include "formats/menu_config.h"
#include "formats/menu_entry.h"
#include "formats/password_file.h"
#include "menu/grid.h"
#include "menu/launch_command.h"

namespace tq::menu {

// What the entry being started asks and is (reset by every menu screen).
struct LaunchState {
  LaunchKind kind = LaunchKind::program;
  // 0 none, 2 the run password, 3 the submenu password.
  int password_kind = 0;
  bool submenu_entry = false;
};

struct MenuState {
  // The program's own directory, "C:\TQMENU" (or "C:" for the root); at most
  // 80 characters.
  std::string install_dir;
  // DOS before 3.30 has no "call": batch files are started through
  // "command /c".
  bool old_dos = false;

  formats::MenuConfig config;
  bool double_click = false;
  bool slide = false;
  formats::MenuColors colors = formats::kBuiltinColors;

  formats::MenuTable table{};
  bool in_submenu = false;
  GridPosition highlight = kFirstPosition;
  int selected_slot = 0;

  // Clock-second changes since the last key, button or mouse move.
  int idle_seconds = 0;
  int last_clock_second = 0;
  // While above 0 the exit hint blinks.
  int exit_hint_countdown = 0;
  // Mickeys not yet turned into moves of the highlight.
  common::MotionSums motion;
  // The rightmost column and lowest row that hold an entry, as the last
  // mouse step found them (0 until a step finds one).
  int last_column = 0;
  int last_row = 0;

  // Typed after Space or F5; appended to the started command.
  std::string command_options;
  LaunchState launch;

  // The exit, run, submenu and setup passwords; an empty slot asks nothing.
  formats::PasswordSlots passwords{};

  // The colour set of the menu being shown.
  const formats::ColorSet& active_colors() const { return in_submenu ? colors.sub : colors.main; }
};

}  // namespace tq::menu
