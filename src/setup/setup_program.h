// The setup program SETUP.EXE: one object holding setup's state and the
// machine, run as one state machine of screens with the main screen as home.
//
// Every screen ends by a transition to the main screen, which is drawn
// afresh from the state, or by leave_setup. What all screens share is public
// here; each concern lives in the file named for it:
//   start_up.cpp        the entry, start-up, the transitions, leave_setup
//   main_screen.cpp     show_main_screen and its seven choices
//   notices.cpp         error_beep, message_box, the DOS error question and
//                       the fatal file errors
//   selection_grid.cpp  run_grid and its highlight styles (selection_grid.h)
//   question_box.cpp    ask_question
//   menu_table.cpp      load_menu_table, draw_entry_box, pick_entry,
//                       write_menu_table
//   menu_change.cpp     the changes of menu files under the folder's lock
//                       (menu_change.h)
//   setup_files.cpp     setup's disk calls, file_exists
// The screens, each a function over the program with its own state record:
//   install.cpp (install.h)              installation
//   add_programs.cpp, remove_programs.cpp, edit_entries.cpp, entry_form.cpp
//                                        (menu_edits.h, entry_form.h)
//   color_editor.cpp, password_editor.cpp, config_editor.cpp
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/line_input.h"
#include "common/text_screen.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"
#include "setup/setup_state.h"

namespace tq::setup {

// The screens of the program's state machine.
enum Screen : int {
  kMainScreen = 0,  // common::kHomeScreen: where Escape in a line input leads
  kStartUp = 1,
  kProgramEnd = 2,
};

// The two kinds of question of ask_question.
enum class QuestionKind {
  yes_no,    // Y: true, N: false
  main_sub,  // M: true, S: false
};

// What Escape and F9 do in a question.
enum class QuestionEscape {
  main_screen,  // leave for the main screen
  ask_again,    // no way out but an answer (the DOS error question)
};

// A menu file of setup's table: the main menu or one submenu.
struct MenuFile {
  // The slot of the submenu's entry in the main menu; none for the main menu.
  std::optional<int> submenu_slot;

  bool is_main() const { return !submenu_slot; }
  // "tqm.dat" or "menu<slot>.dat", the slot in decimal.
  std::string name() const;
  // As messages name it: "TQM.DAT", or name().
  std::string message_name() const;
};
inline constexpr MenuFile kMainMenu{};
inline MenuFile submenu_file(int slot) { return MenuFile{slot}; }

// Whether the entry's command holds a "*" among its first `examined`
// characters: a main-menu entry that opens a submenu.
bool is_submenu_entry(const formats::MenuEntry& entry, size_t examined = formats::kCommandWidth);

class SetupProgram {
 public:
  // The machine, with its disk and program loader attached, must outlive the
  // program. `own_dos_path` is argument zero as a DOS path
  // ("C:\TQMENU\SETUP.EXE"); empty when the program lies on no drive.
  SetupProgram(platform::Machine& machine, std::string_view own_dos_path);

  // Start-up, then the screens until setup ends. The exit code (0).
  int run();

  platform::Machine& machine() { return *machine_; }
  platform::Console& console() { return machine_->console; }
  common::TextScreen& screen() { return screen_; }
  // The program's input buffer and setup's line input field (F9 and F10
  // leave like Escape; F1 opens the directory pop-up while its flag is on).
  common::LineInput& input() { return input_; }
  SetupState& state() { return state_; }
  const SetupState& state() const { return state_; }

  // --- transitions (main_screen.cpp, start_up.cpp)
  [[noreturn]] void go_to_main_screen();
  // The one way out: grey on black, cursor at the top left, exit code 0.
  [[noreturn]] void leave_setup();

  // --- notices (notices.cpp)
  // The two-tone signal of a file error.
  void error_beep();
  // One line (up to 54 characters fit) in a framed box until a key; the
  // screen under it comes back. Leaves the box's current box and attribute.
  void message_box(std::string_view text);
  // A menu file that cannot be opened: the message on a cleared screen and
  // on standard error, a key, and leave_setup.
  [[noreturn]] void fatal_file_error(std::string_view message);

  // --- the question box (question_box.cpp)
  // True for the first answer (Y, M), false for the second (N, S). Escape
  // and F9 go to the main screen unless `escape` says otherwise.
  bool ask_question(std::string_view text, QuestionKind kind,
                    QuestionEscape escape = QuestionEscape::main_screen);

  // --- the selection grid (selection_grid.cpp)
  // Runs until Enter or a left click chooses, and returns the chosen cell
  // (also state().grid.current). Escape and F9 go to the main screen, F10
  // ends setup. Counted in the current box.
  common::CellPosition run_grid(const GridLayout& layout);

  // --- the menu table and its picker (menu_table.cpp)
  // Clears the table and reads the file; one that cannot be opened ends
  // setup. The main menu is tqm.dat here, else \tqm.dat at the root.
  void load_menu_table(const MenuFile& file);
  // The picker box with the main menu's titles (submenu entries yellow),
  // "Select a submenu" under them when `caption`; sets highlight style 2.
  void draw_main_entry_box(bool caption);
  // The background, then the picker box with a submenu's titles.
  void draw_submenu_entry_box(const MenuFile& file);
  // The grid over the picker's 24 title cells; the slot of the chosen cell
  // in the menu direction.
  int pick_entry();
  // Rewrites the file from `table`, whole or not at all. The main menu
  // goes to tqm.dat here, or to \tqm.dat at the root of the drive only
  // when there is no tqm.dat here and none can be made (a menu kept at the
  // root alone); a tqm.dat here that cannot be replaced is a failure,
  // never a reason to write elsewhere. Nothing is told (see change_menu).
  platform::DosError write_menu_table(const MenuFile& file, const formats::MenuTable& table);

  // --- drawing shared by the screens
  // The toolkit's open_box; the attribute also becomes the palette's box
  // attribute, which a style 0 bar and a No in a question give back.
  void open_box(int left, int top, int right, int bottom, uint8_t attr);
  // The whole screen in setup's background texture (palette colours).
  void fill_background();

  // --- setup's disk (setup_files.cpp)
  // Every call goes through here so that a No to the DOS error question,
  // answered inside the call, ends setup once the call has failed cleanly.
  platform::Disk& disk() { return machine_->disk(); }
  platform::DosResult<std::string> read_file(std::string_view path, platform::FileMode mode);
  platform::DosError write_file(std::string_view path, std::string_view bytes,
                                platform::FileMode mode);
  platform::DosError remove_file(std::string_view path);
  platform::DosError rename_file(std::string_view from, std::string_view to);
  // Whether a file or folder of that name is there, readable or not.
  bool exists(std::string_view path);
  // Whether the path opens for reading; "|" and ";" count as blanks, and
  // a DOS path ends at its first blank.
  bool file_exists(std::string_view path);
  // Call after any other disk call: ends setup when the user said No to the
  // DOS error question during it.
  void after_disk_call();

 private:
  void enter(int screen);
  void start_up();
  [[noreturn]] void show_main_screen();
  void reset_working_state();
  void draw_main_screen();
  platform::CriticalAction critical_error_handler(const platform::CriticalError& error);

  // --- the grid's pieces
  void grid_wait_for_release();
  bool grid_mouse_round(const GridLayout& layout);
  void grid_mouse_motion(const GridLayout& layout);
  void grid_move(const GridLayout& layout, int dx, int dy);
  bool grid_allows(const GridLayout& layout, int x, int y, int dx, int dy) const;
  void highlight_on(const GridLayout& layout);
  void highlight_off(const GridLayout& layout);
  // The titles of slots 0..23 at their picker cells; submenu entries in
  // yellow when `mark_submenus`.
  void draw_titles(bool mark_submenus);

  platform::Machine* machine_;
  common::TextScreen screen_;
  common::LineInput input_;
  std::string own_dos_path_;
  SetupState state_;
  // Set when the user answered No to the DOS error question: the failing
  // call is let fail, and setup ends right after it.
  bool leave_after_disk_call_ = false;
};

// The program entry: host-free, so that tests run it on the sim machine.
int run_setup_program(platform::Machine& machine, std::string_view own_dos_path);

}  // namespace tq::setup
