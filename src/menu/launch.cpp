// Starting the highlighted entry: a submenu entry opens its submenu; a
// program is handed over to tqsys.bat, which the loader batch runs after the
// menu program has ended; a command marked with a vertical bar is run
// directly while the menu program waits.
#include <cctype>
#include <algorithm>
#include <vector>

#include "menu/menu_program.h"
#include "platform/disk/disk.h"
#include "platform/exec/exec.h"

namespace tq::menu {

namespace {

// The "Now Loading" notice's box, and the load error's place.
constexpr int kNoticeLeft = 15, kNoticeTop = 11, kNoticeRight = 65, kNoticeBottom = 13;
constexpr int kLoadErrorX = 26, kLoadErrorY = 24;

// A low tone for a start that cannot happen: a command that cannot be
// loaded, or one that names no program.
constexpr int kLowToneHz = 60;
constexpr int kLowToneMs = 200;

// The command options as the argument list of a direct run.
std::vector<std::string> split_arguments(std::string_view options) {
  std::vector<std::string> args;
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  for (size_t at = options.find_first_not_of(kBlanks); at != std::string_view::npos;) {
    const size_t end = std::min(options.find_first_of(kBlanks, at), options.size());
    args.emplace_back(options.substr(at, end - at));
    at = options.find_first_not_of(kBlanks, end);
  }
  return args;
}

}  // namespace

void MenuProgram::launch() {
  LaunchState& launch = state_.launch;
  launch.kind = LaunchKind::program;
  const auto slot = state_.highlight == kSpecialPosition ? std::optional<int>(formats::kSpecialSlot)
                                                         : slot_at(state_.highlight);
  if (!slot) return refuse_start();
  state_.selected_slot = *slot;
  const formats::MenuEntry& entry = state_.table[static_cast<size_t>(*slot)];
  const CommandField chosen = entry.command;

  launch.password_kind = 0;
  if (!state_.in_submenu) {
    for (char c : chosen) {
      if (c == '*') launch.submenu_entry = true;
      if (c == ';') launch.password_kind = 3;
    }
    if (launch.submenu_entry) {
      ask_password(launch.password_kind);
      open_submenu_file(*slot);
      state_.in_submenu = true;
      go_to_menu_screen();
    }
    if (launch.password_kind == 3) launch.password_kind = 2;
  } else {
    // "*" means nothing in a submenu.
    for (char c : chosen)
      if (c == ';') launch.password_kind = 2;
  }

  const auto command = take_apart_command(chosen);
  if (!command) return refuse_start();
  const std::string title = entry.title_text();
  ask_password(launch.password_kind);
  screen_.clear_screen(0x07);
  screen_.cursor_off();
  launch.kind = command->kind;
  show_loading_notice(title);
  if (command->kind == LaunchKind::direct) run_directly(*command);
  hand_off(*command);
}

void MenuProgram::low_tone() {
  screen_.tone(kLowToneHz, kLowToneMs);
}

void MenuProgram::refuse_start() {
  low_tone();
  // The menu stays as it was, without the cursor that the options field
  // left on.
  screen_.cursor_off();
}

void MenuProgram::show_loading_notice(std::string_view title) {
  // The main colours, also for an entry of a submenu.
  const formats::ColorSet& main = state_.colors.main;
  screen_.blank_area(kNoticeLeft, kNoticeTop, kNoticeRight - 1, kNoticeBottom - 1, main.menu_color);
  screen_.draw_frame(kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom, main.border_color, 1);
  const std::string text = " Now Loading " + std::string(title) + " ";
  // The title's bytes go into the cells as they are, like the menu's titles.
  int x = 33 - static_cast<int>(title.size()) / 2;
  for (char c : text) {
    screen_.put_char(x, 12, static_cast<uint8_t>(c));
    screen_.put_attr(x++, 12, main.menu_color);
  }
  machine_->console.set_text_attr(main.menu_color);
  machine_->console.gotoxy(1, 25);
}

void MenuProgram::run_directly(const LaunchCommand& command) {
  auto& con = machine_->console;
  auto& disk = machine_->disk();
  con.set_cursor_type(platform::CursorShape::normal);
  screen_.cursor_on();
  // The program runs in its own drive and directory.
  const std::string& drive = command.drive_text;
  if (drive.size() == 2 && drive[1] == ':' && std::isalpha(static_cast<unsigned char>(drive[0])))
    disk.select_drive(std::toupper(static_cast<unsigned char>(drive[0])) - 'A');
  disk.change_directory(std::string_view(command.directory_command).substr(2));
  // The entry's own options come first, then those typed after Space.
  std::vector<std::string> args = split_arguments(command.options);
  for (std::string& arg : split_arguments(state_.command_options)) args.push_back(std::move(arg));
  const platform::ExecResult result = machine_->exec().run(command.path, args);
  // Back home before anything else, so that the menu finds its files again
  // also after a program that could not be loaded.
  return_to_install_dir();
  if (!result.loaded) {
    con.gotoxy(kLoadErrorX, kLoadErrorY);
    low_tone();
    con.printf("Error while loading %s", command.working.c_str());
    screen_.read_key();
  }
  // A program run from a submenu returns to that submenu.
  go_to_menu_screen();
}

void MenuProgram::return_to_install_dir() {
  auto& disk = machine_->disk();
  const std::string& dir = state_.install_dir;
  if (dir.empty()) return;
  disk.select_drive(std::toupper(static_cast<unsigned char>(dir[0])) - 'A');
  // "C:" alone is the root of the drive.
  disk.change_directory(dir.size() > 2 ? dir : dir + "\\");
}

void MenuProgram::hand_off(const LaunchCommand& command) {
  const char drive = state_.install_dir.empty() ? 'C' : state_.install_dir[0];
  if (const auto failure =
          write_tqsys_batch(tqsys_batch_text(command, state_.command_options, state_.old_dos, drive))) {
    // Nothing is handed over: the menu stays, and only F10 leaves it.
    low_tone();
    show_message(*failure);
    go_to_menu_screen();
  }
  machine_->console.set_cursor_type(platform::CursorShape::normal);
  screen_.cursor_on();
  machine_->console.gotoxy(1, 25);
  end_program();
}

}  // namespace tq::menu
