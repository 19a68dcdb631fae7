// A fresh listing: the entries of the search path read from the disk,
// counted, stored and sorted, the list box drawn, and the loop of keys and
// the mouse that ends in another listing or the end of the program.
#include <algorithm>
#include <new>

#include "browse/browse_program.h"
#include "browse/screen_layout.h"
#include "browse/search_path.h"
#include "platform/keys.h"

namespace tq::browse {

namespace key = platform::key;
using namespace layout;

namespace {

// The path keeps clear of the top box's right frame.
constexpr int kPathShownLast = 79;

struct KeyCommand {
  int code;
  Command command;
};

// Every other key, Escape included, does nothing in the list.
constexpr KeyCommand kKeyCommands[] = {
    {key::kF10, Command::end},        {key::kF1, Command::set_path}, {key::kEnter, Command::choose},
    {key::kUp, Command::up},          {key::kDown, Command::down},   {key::kPgUp, Command::page_up},
    {key::kPgDn, Command::page_down},
};

}  // namespace

template <typename Take>
platform::DosError BrowseProgram::search_listed(Take take) {
  auto& disk = machine_->disk();
  platform::FindState found;
  // With the directory bit, so that directories come back besides files;
  // the listing rule needs no more of an entry than its kind and whether the
  // host would run it.
  const auto first = disk.find_first(state_.search_path, platform::attr::kDirectory, found,
                                     platform::FindDetail::programs);
  for (auto e = first; e == platform::DosError::none; e = disk.find_next(found)) {
    if (is_listed(found.found()) && !take(found.found())) break;
  }
  return first;
}

void BrowseProgram::list_entries() {
  return_to_start_dir();
  screen_.mouse_hide();
  state_.selected = 0;
  state_.bar_row = kFirstRow;
  state_.critical_error = false;

  draw_list_box();
  for (int x = kLineFirst; x <= kLineLast; ++x) screen_.put_char(x, kEditRow, 0);
  machine_->console.set_text_attr(kListAttr);

  // The disk's search allocates too: memory that runs out anywhere in the
  // listing ends the browser alone, with its message.
  try {
    size_t count = 0;
    const platform::DosError searched = search_listed([&](const platform::DirEntry&) {
      ++count;
      return true;
    });
    // A folder that cannot be read (a disk error) still gives the way up.
    const bool stranded = searched != platform::DosError::none &&
                          searched != platform::DosError::no_more_files &&
                          searched != platform::DosError::file_not_found &&
                          !at_root(state_.search_path);
    if (stranded) ++count;
    state_.entries = {};
    state_.entries.reserve(std::max<size_t>(count, 1));
    write_counts(count);
    if (stranded) state_.entries.emplace_back("..");
    // The folder may have changed since the count: never more than counted.
    search_listed([&](const platform::DirEntry& e) {
      if (state_.entries.size() >= count) return false;
      state_.entries.emplace_back(e.name);
      return true;
    });
    sort_entries(state_.entries);
  } catch (const std::bad_alloc&) {
    fatal("Insufficient memory for buffer");
  }

  show_first_page();
  screen_.mouse_show();
  run_loop();
}

void BrowseProgram::write_counts(size_t count) {
  auto& con = machine_->console;
  con.window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  con.set_text_attr(kBoxAttr);
  con.gotoxy(2, 3);
  // The blanks wipe what a longer count left.
  con.printf("%zu Items     ", count);
  con.gotoxy(52, 2);
  con.write("F10=End search");
  con.gotoxy(52, 3);
  con.write("F1=Set Path");
  con.set_text_attr(kListAttr);
}

void BrowseProgram::write_search_path() {
  screen_.mouse_hide();
  for (int x = kLineFirst; x <= kLineLast; ++x) screen_.put_char(x, kPathRow, 0);
  // Cell by cell: whatever was typed shows as its glyph and moves nothing.
  const std::string shown = state_.search_path + ' ';
  int x = kLineFirst;
  for (char c : shown) {
    if (x > kPathShownLast) break;
    machine_->video.set_cell(x++, kPathRow, static_cast<uint8_t>(c), kBoxAttr);
  }
  screen_.mouse_show();
}

void BrowseProgram::run_loop() {
  for (;;) {
    draw_thumb();
    Command command = poll_mouse();
    // A key read in the same pass wins over the mouse.
    if (screen_.key_waiting()) command = command_of_key(screen_.read_key());
    if (command == Command::none) {
      machine_->idle_wait();
      continue;
    }
    // A command that repeats while a button is held has waited its 45 ms.
    carry_out(command);
  }
}

Command BrowseProgram::command_of_key(int k) const {
  for (const KeyCommand& kc : kKeyCommands)
    if (kc.code == k) return kc.command;
  return Command::none;
}

void BrowseProgram::carry_out(Command command) {
  switch (command) {
    case Command::none:
      return;
    case Command::end:
      end_browser();
    case Command::set_path:
      set_search_path();
    case Command::choose:
      if (!state_.entries.empty()) choose_entry();
      return;
    case Command::up:
      return move_up();
    case Command::down:
      return move_down();
    case Command::page_up:
      return page_up();
    case Command::page_down:
      return page_down();
  }
}

}  // namespace tq::browse
