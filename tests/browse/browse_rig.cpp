/*
 * Sets up a temporary drive, runs the browser over a patterned screen and reads the outcome back
 * from the video cells. A test places files and queues keys or clicks, then calls run(), and uses
 * the readers afterwards because they see what the last run left. Painting and checking share
 * caller_char and caller_attr, so no copy of the screen has to be saved.
 */
#include "browse_rig.h"

#include <cstdio>

#include "browse/browse_program.h"

namespace tq::browse::tests {

BrowseRig::BrowseRig(std::string_view drives) : rig(drives) {
  // Creates the TQMENU folder that run() makes current. The file can be empty because run() calls
  // the browser's function directly.
  rig.put_file("TQMENU/BROWSE.EXE", "");
}

namespace {
// A leading slash would leave the drive's folder for the host's root.
bool inside_the_drive(const std::string& relative) {
  if (!relative.empty() && relative.front() != '/') return true;
  // Records a failure without stopping the test, so this path is skipped and the rest are still
  // made.
  ADD_FAILURE() << "not a path under the drive: " << relative;
  return false;
}
}  // namespace

void BrowseRig::dirs(const std::vector<std::string>& relative, char drive) const {
  for (const auto& d : relative)
    if (inside_the_drive(d)) rig.put_file(d + "/.keep", "", drive);
}

void BrowseRig::files(const std::vector<std::string>& relative, char drive) const {
  for (const auto& f : relative)
    if (inside_the_drive(f)) rig.put_file(f, "", drive);
}

bool BrowseRig::run() {
  for (int y = 1; y <= platform::kScreenRows; ++y)
    for (int x = 1; x <= platform::kScreenColumns; ++x)
      machine.video.set_cell(x, y, caller_char(x, y), caller_attr(x, y));
  machine.video.set_cursor(kCallerCursorX, kCallerCursorY);
  rig.disk.change_directory("C:\\TQMENU");
  return rig.run([&] { EXPECT_EQ(run_browse_program(machine), 0); });
}

::testing::AssertionResult BrowseRig::shows_caller_screen() const {
  for (int y = 1; y <= platform::kScreenRows; ++y)
    for (int x = 1; x <= platform::kScreenColumns; ++x)
      if (ch(x, y) != caller_char(x, y) || attr(x, y) != caller_attr(x, y))
        return ::testing::AssertionFailure() << "cell (" << x << "," << y << ") differs\n"
                                             << dump();
  if (machine.video.cursor_x() != kCallerCursorX || machine.video.cursor_y() != kCallerCursorY)
    return ::testing::AssertionFailure() << "the cursor is not back";
  return ::testing::AssertionSuccess();
}

std::string BrowseRig::text(int x, int y, int n) const {
  std::string out;
  for (int k = 0; k < n; ++k) {
    const uint8_t c = ch(x + k, y);
    out += c == 0 ? ' ' : static_cast<char>(c);
  }
  return out;
}

namespace {
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

std::vector<std::string> BrowseRig::names() const {
  std::vector<std::string> out;
  for (int y = 4; y <= 21; ++y) out.push_back(trimmed(text(32, y, 12)));
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::string BrowseRig::search_path() const {
  return trimmed(text(2, 2, 49));
}

int BrowseRig::bar_row() const {
  int found = 0;
  for (int y = 4; y <= 21; ++y) {
    int lit = 0;
    for (int x = 31; x <= 48; ++x) lit += attr(x, y) == 0x3F;
    if (lit == 0) continue;
    // A whole bar is 18 lit cells on one row: 17 give -1, and so does a second full row, since
    // found is already set.
    if (lit != 18 || found != 0) return -1;
    found = y;
  }
  return found;
}

int BrowseRig::thumb_row() const {
  for (int y = 4; y <= 21; ++y)
    if (ch(50, y) == 0xFE) return y;
  return 0;
}

void BrowseRig::click(int column, int row, int hold_ms, int after_ms) {
  // These events play during the next run(); after_ms is also the gap before a following click.
  host.mouse_to(column, row).mouse_buttons(1).pause_ms(hold_ms).mouse_buttons(0).pause_ms(after_ms);
}

std::vector<std::string> numbered_programs(std::string_view folder, int n) {
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "P%02d.EXE", k);
    // An empty folder adds no slash, since files() rejects a leading one: "P00.EXE", but
    // "DOS/P00.EXE" for "DOS".
    out.push_back(folder.empty() ? std::string(name) : std::string(folder) + "/" + name);
  }
  return out;
}

}  // namespace tq::browse::tests
