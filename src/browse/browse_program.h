// The directory browser BROWSE.EXE: one object holding the program state and
// the machine, run as one state machine of screens.
//
// It draws over its caller's screen, lets the user walk a drive's
// directories and pick a program file, writes the file's full path to
// tqdos.inf in the directory it was started from, and puts the caller's
// screen back. A fresh listing is its home screen: entering a directory,
// a new search path and Escape in the path line all lead there, drawn afresh
// from the disk. The member functions are defined in files named for their
// concern: start_end (start, the end and the fatal messages), listing (the
// entries and the loop), commands (choosing, the search path, tqdos.inf),
// list_view (the page, the bar, the scroll bar) and list_mouse.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "browse/entry_list.h"
#include "common/line_input.h"
#include "common/text_screen.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"

namespace tq::browse {

// The screens of the program's state machine.
enum Screen : int {
  kListing = 0,  // common::kHomeScreen: where Escape in the path line leads
  kStartUp = 1,
  kProgramEnd = 2,
};

// What one pass of the loop carries out.
enum class Command { none, end, set_path, choose, up, down, page_up, page_down };

struct BrowseState {
  // "C:\TQMENU": where the browser was started, returned to before every
  // listing and at the end; tqdos.inf is written there.
  int start_drive = 2;
  std::string start_dir;
  // "C:\DOS\*.*".
  std::string search_path;
  EntryList entries;
  int selected = 0;
  int bar_row = 4;  // the screen row of the bar, 4 to 21
  // Set by the critical-error hook: a drive not ready, a disk error.
  bool critical_error = false;
  int saved_cursor_x = 1, saved_cursor_y = 1;
};

class BrowseProgram {
 public:
  // The machine, with its disk and program loader attached, must outlive the
  // program. The disk's critical-error hook is the browser's own while it
  // runs and the caller's again at its end.
  explicit BrowseProgram(platform::Machine& machine);
  ~BrowseProgram();
  BrowseProgram(const BrowseProgram&) = delete;
  BrowseProgram& operator=(const BrowseProgram&) = delete;

  // Start, then the listings until the program ends. The exit code (0).
  int run();

  const BrowseState& state() const { return state_; }

 private:
  // --- transitions
  void enter(int screen);
  [[noreturn]] void go_to_listing();
  [[noreturn]] void end_program();

  // --- start and end
  // False when the current directory cannot be read.
  bool start();
  void draw_frames();
  void return_to_start_dir();
  [[noreturn]] void end_browser();
  // A cleared screen with one line, the caller's screen not put back.
  [[noreturn]] void fatal(std::string_view text);

  // --- the listing and its loop
  [[noreturn]] void list_entries();
  // Runs a directory search over the search path; calls `take` for each
  // listed entry until it returns false or the search ends.
  template <typename Take>
  // The search's first answer: none, or why it found nothing.
  platform::DosError search_listed(Take take);
  void write_counts(size_t count);
  void write_search_path();
  [[noreturn]] void run_loop();
  Command command_of_key(int key) const;
  void carry_out(Command command);

  // --- the commands
  void choose_entry();
  [[noreturn]] void set_search_path();
  // The typed path's drive and directory are there; false when they fail.
  bool check_search_path(const std::string& typed);
  // The accepted path with its drive and directory spelled out in full.
  std::string full_search_path(const std::string& typed);
  [[noreturn]] void path_error();
  [[noreturn]] void write_result(const std::string& path);
  // A path the browser cannot hold or hand back: a tone, the listing stays.
  void refuse();

  // --- the list view
  int last_index() const { return static_cast<int>(state_.entries.size()) - 1; }
  // The index shown on the page's first row.
  int top_index() const;
  void show_first_page();
  void write_page(int top);
  void write_name_at(int row, int index);
  void draw_list_box();
  void draw_scroll_bar();
  int thumb_row() const;
  void draw_thumb();
  void paint_bar(int row, bool on);
  void move_bar(int to_row);
  void move_up();
  void move_down();
  void page_up();
  void page_down();
  // A blanked page written from `top`, the bar on `bar_row`.
  void show_page(int top, int bar_row);

  // --- the mouse
  Command poll_mouse();
  Command click_on_row(int row);
  void wait_for_release();

  platform::Machine* machine_;
  common::TextScreen screen_;
  // The input buffer of the path line.
  common::LineInput input_;
  platform::CriticalErrorHook callers_hook_;
  bool hook_installed_ = false;
  BrowseState state_;
};

// The program entry: host-free, so that tests run it on the sim machine.
int run_browse_program(platform::Machine& machine);

}  // namespace tq::browse
