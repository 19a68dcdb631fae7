// The commands of the list: choosing an entry (a directory to walk into, a
// program to hand back), a new search path typed on the bottom line, and
// the answer file tqdos.inf.
#include <string>

#include "browse/browse_program.h"
#include "browse/screen_layout.h"
#include "browse/search_path.h"
#include "platform/disk/disk.h"

namespace tq::browse {

namespace {

constexpr std::string_view kResultFile = "tqdos.inf";
constexpr std::string_view kCannotWriteResult = "Cannot open TQDOS.INF file.\n";

// A path that cannot be used: the same short low beep as a refused search
// path.
constexpr int kErrorToneHz = 600;
constexpr int kErrorToneMs = 200;

// Only a directory part longer than "C:\" names a directory to look for.
constexpr size_t kDriveOnlyLength = 3;

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A listed name without a dot is a directory, or a file the host runs
// (htop): only the disk can tell them apart. A search without the directory
// bit finds no directory.
bool names_a_host_program(platform::Disk& disk, const std::string& path) {
  platform::FindState found;
  return disk.find_first(path, 0, found, platform::FindDetail::programs) ==
             platform::DosError::none &&
         found.found().host_executable;
}

}  // namespace

void BrowseProgram::choose_entry() {
  const std::string name(state_.entries[static_cast<size_t>(state_.selected)].text());
  std::string next;
  if (name == ".") {
    next = root_of(state_.search_path);
  } else if (name == "..") {
    next = parent_of(state_.search_path);
  } else if (names_a_file(name) ||
             names_a_host_program(machine_->disk(), result_path(state_.search_path, name))) {
    // A directory named with a dot (OLD.DIR) is taken for a file too.
    const std::string result = result_path(state_.search_path, name);
    if (result.size() > kMaxResultPath) return refuse();
    write_result(result);
  } else {
    next = into_directory(state_.search_path, name);
    // Nor a directory DOS could not hold as a path (over 64 characters):
    // its listing would be a dead end without "..".
    if (next.size() > kMaxSearchPath || !dos_can_hold(next)) return refuse();
  }
  state_.search_path = next;
  write_search_path();
  state_.entries = {};
  go_to_listing();
}

void BrowseProgram::refuse() {
  screen_.tone(kErrorToneHz, kErrorToneMs);
}

void BrowseProgram::write_result(const std::string& path) {
  return_to_start_dir();
  auto& disk = machine_->disk();
  const auto handle = disk.create(kResultFile, platform::FileMode::text);
  if (!handle) fatal(kCannotWriteResult);
  const std::string line = path + '\n';
  const auto written =
      disk.write(handle.value, {reinterpret_cast<const uint8_t*>(line.data()), line.size()});
  // A close after a failed write throws the new text away: no half answer
  // is ever left for the caller.
  const platform::DosError closed = disk.close(handle.value);
  if (!written || closed != platform::DosError::none) fatal(kCannotWriteResult);
  end_browser();
}

void BrowseProgram::set_search_path() {
  auto& con = machine_->console;
  con.window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  con.gotoxy(layout::kLineFirst, layout::kEditRow);
  input_.set_text(state_.search_path);
  // Escape leads to a fresh listing of the search path as it was.
  input_.input_line(static_cast<int>(kMaxSearchPath), false, common::Echo::plain);

  const std::string typed = full_search_path(without_blanks(input_.text()));
  if (typed.size() > kMaxSearchPath || !check_search_path(typed)) path_error();
  screen_.cursor_off();
  return_to_start_dir();

  state_.search_path = typed;
  write_search_path();
  con.set_text_attr(layout::kListAttr);
  go_to_listing();
}

std::string BrowseProgram::full_search_path(const std::string& typed) {
  // Spelled out from the start directory, so that a path without a
  // backslash, or a relative one, names the same directory in the listing,
  // in "." and "..", and in the answer.
  std::string_view mask = mask_part(typed);
  std::string_view where = std::string_view(typed).substr(0, typed.size() - mask.size());
  const auto directory = machine_->disk().full_dos_path(where.empty() ? "." : where);
  if (!directory) return typed;
  std::string path = *directory;
  if (path.back() != '\\') path += '\\';
  if (mask.empty()) mask = "*.*";
  for (char c : mask) path += ascii_upper(c);
  return path;
}

bool BrowseProgram::check_search_path(const std::string& typed) {
  auto& disk = machine_->disk();
  state_.critical_error = false;
  const std::string directory = directory_part(typed);
  const int drive = typed.empty() ? -1 : ascii_upper(typed.front()) - 'A';
  disk.select_drive(drive);
  if (state_.critical_error) return false;
  if (directory.size() > kDriveOnlyLength) {
    // The drive's own current directory is put back after the test.
    const auto before = disk.current_directory(0);
    if (disk.change_directory(directory) != platform::DosError::none || state_.critical_error)
      return false;
    if (before) disk.change_directory("\\" + before.value);
  }
  return true;
}

void BrowseProgram::path_error() {
  screen_.tone(kErrorToneHz, kErrorToneMs);
  return_to_start_dir();
  state_.search_path = root_search_path(static_cast<char>('A' + state_.start_drive));
  input_.set_text(state_.search_path);
  write_search_path();
  screen_.cursor_off();
  go_to_listing();
}

}  // namespace tq::browse
