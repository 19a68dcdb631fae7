// The menu program TQMENU.EXE: one object holding the program state and the
// machine, run as one state machine of screens.
//
// Every screen ends by a transition (common::Transition) to the menu screen,
// which is drawn afresh from the state, or to the end of the program. The
// member functions are defined in files named for their concern: start_up,
// menu_readers, menu_screen, main_loop, mouse_input, clock_tick, launch,
// tqsys_batch, passwords, speed_search and command_keys (the options box,
// setup and the documentation).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/line_input.h"
#include "common/text_screen.h"
#include "menu/grid.h"
#include "menu/menu_state.h"
#include "platform/machine.h"

namespace tq::menu {

// The screens of the program's state machine.
enum Screen : int {
  kMenuScreen = 0,  // common::kHomeScreen: where Escape in a line input leads
  kStartUp = 1,
  kProgramEnd = 2,
};

class MenuProgram {
 public:
  // The machine, with its disk and program loader attached, must outlive the
  // program. `own_dos_path` is argument zero as a DOS path
  // ("C:\TQMENU\TQMENU.EXE"); empty when the program lies on no drive.
  MenuProgram(platform::Machine& machine, std::string_view own_dos_path);

  // Start-up, then the screens until the program ends. The exit code (0).
  int run();

  const MenuState& state() const { return state_; }
  // The program's input buffer, as the last field left it.
  const common::InputBuffer& input_buffer() const { return input_.buffer(); }

 private:
  // --- transitions
  [[noreturn]] void go_to_menu_screen();
  [[noreturn]] void end_program();
  void enter(int screen);

  // --- start-up
  void start_up();

  // --- the menu and settings files
  void read_main_menu();
  void open_submenu_file(int slot);
  void set_special_slot();
  void read_config();
  bool read_colors();
  // "Can't find COLORS.INF" on a cleared screen; the callers wait for a key
  // or sound a tone.
  void show_missing_colors();

  // --- the menu screen
  [[noreturn]] void show_menu_screen();
  void draw_menu_screen();
  std::optional<int> slot_at(GridPosition p) const;
  uint8_t title_color(int slot) const;
  void highlight_on(GridPosition p);
  void highlight_off(GridPosition p);
  // The red field of `length` cells from (x, y) that a box over the menu
  // types into; the console's cursor and text attribute are set for it.
  void open_input_field(int x, int y, int length);

  // --- the main loop
  [[noreturn]] void main_loop();
  void poll_mouse();
  void act_on_key(int key);
  void on_enter();
  void on_escape();
  void on_command_options_key();
  void on_setup_key();
  void on_documentation_key();
  void on_special_key();
  void on_blank_key();
  void on_exit_key();
  void on_add_twenty_seconds();
  bool holds(GridPosition p) const;
  void move_to(GridPosition p);
  void move_up();
  void move_down();
  void move_left();
  void move_right();
  [[noreturn]] void blank_screen();
  [[noreturn]] void exit_to_dos();

  // --- the mouse
  int mouse_buttons();
  void mouse_step();
  void wait_for_left_release();

  // --- the clock, the exit hint and the blanker
  void clock_tick();
  void show_exit_hint(bool blinking);

  // --- the launch
  void launch();
  void refuse_start();
  // The low tone of a start that cannot happen.
  void low_tone();
  void show_loading_notice(std::string_view title);
  [[noreturn]] void run_directly(const LaunchCommand& command);
  void return_to_install_dir();
  [[noreturn]] void hand_off(const LaunchCommand& command);

  // --- tqsys.bat
  // Writes the hand-off; every step is checked. Nothing when the loader
  // batch will run it; else the text that tells the failure ("Cannot open
  // bat file.", "Cannot write TQSYS.BAT"), and the old one is removed, so
  // that an earlier choice never runs.
  std::optional<std::string_view> write_tqsys_batch(std::string_view text);
  // The exit's batch; a failure is told (low tone, a line on standard
  // error) and the program ends all the same, at the prompt.
  void write_exit_batch();
  // Whether the text went into tqsys.bat (or \tqsys.bat) whole, where the
  // loader batch finds it (see loader_runs); false when neither could be
  // made, with `made` false, or a later step failed.
  bool store_tqsys_batch(std::string_view text, bool& made);
  // Whether the interpreter, looking for tqsys.bat from the installation
  // directory as the loader batch does (here, then along the DOS PATH),
  // finds the file at `path` rather than another one.
  bool loader_runs(std::string_view path);
  // Both places; also at the start, as the batch that brought the program
  // here has done its work.
  void remove_tqsys_batch();
  // Every way out that hands nothing over leaves the exit's empty
  // tqsys.bat, so the loader batch ends at the prompt.
  void leave_no_choice();

  // --- passwords
  // Fills the slots from tqpass.dat; a missing, unwritable or tampered file
  // gives the refusal screen, which ends the program or locks the slots.
  void load_passwords();
  void refuse_password_file(std::string_view first_line);
  // Returns when the action of `kind` (0 none, 1 exit, 2 run, 3 submenu,
  // 4 setup) may go ahead; Escape or a third wrong answer goes to the menu
  // screen instead and never returns.
  void ask_password(int kind);
  // One try: the box, the masked field, the comparison. True when right.
  bool read_password_answer(const formats::PasswordSlot& password);
  // A framed one-line message over the screen until a key.
  void show_message(std::string_view text);
  [[noreturn]] void timer_joke();

  // --- the speed search
  // Returns to the main loop; Escape in the box goes to the menu screen.
  void speed_search(int key);

  // --- Space and F5, F1, F2
  // Fills the command options; Escape in the box goes to the menu screen.
  void ask_command_options();
  // Runs setup.exe, then takes over the settings, the passwords and the
  // main menu; returns only when setup could not be started.
  void run_setup();
  [[noreturn]] void show_documentation();

  struct KeyAction {
    int code;
    bool resets_idle;
    void (MenuProgram::*act)();
  };
  static const std::array<KeyAction, 14> kKeyTable;

  platform::Machine* machine_;
  common::TextScreen screen_;
  // The program's input buffer and the start index of the speed search.
  common::LineInput input_;
  std::string own_dos_path_;
  // tqsys.bat holds what this run hands over (a launch or the exit).
  bool handed_over_ = false;
  MenuState state_;
};

// The program entry: host-free, so that tests run it on the sim machine.
int run_menu_program(platform::Machine& machine, std::string_view own_dos_path);

}  // namespace tq::menu
