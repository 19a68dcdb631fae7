/*
 * Sets up the installation folder on a simulated C: drive, runs a program there and reads back
 * what it left. A test first changes the public settings and adds files; run_then() then encodes
 * the settings, writes them and makes the folder current before the program starts. run() is
 * run_then() with the menu program. The screen readers look at the same machine afterwards, so
 * they show its last state.
 */
#include "menu_rig.h"

#include <algorithm>

#include "formats/bytes.h"
#include "menu/grid.h"
#include "menu/menu_program.h"
#include "platform/disk/disk.h"

namespace tq::menu::tests {

MenuRig::MenuRig(std::string_view drives) : rig(drives) {}

void MenuRig::put(std::string_view name, std::string_view bytes) const {
  rig.put_file("TQMENU/" + std::string(name), bytes);
}

void MenuRig::install_program(std::string_view exe_name, platform::sim::SimProgram program) {
  put(exe_name, "");
  exec.add_program("C:\\TQMENU\\" + std::string(exe_name), std::move(program));
}

// Titles and commands go out unchecked as two lines an entry; a line end inside one would shift
// the pairs after it.
void MenuRig::menu_file(std::string_view name, const Entries& entries) const {
  std::string bytes;
  for (const auto& [title, command] : entries) bytes += title + "\r\n" + command + "\r\n";
  put(name, bytes);
}

void MenuRig::set_password(int kind, std::string_view text) {
  // Kinds 1 to 4 become indexes 0 to 3. Kind 0 wraps to a huge size_t, on which at() throws.
  formats::PasswordSlot& slot = passwords.at(static_cast<size_t>(kind - 1));
  slot.fill('\0');
  // Stops one short of the slot, so a NUL remains at the end however long the text is.
  std::copy_n(text.begin(), std::min(text.size(), slot.size() - 1), slot.begin());
}

std::optional<std::string> MenuRig::file(std::string_view name) const {
  return rig.file_bytes("TQMENU/" + std::string(name));
}

bool MenuRig::run() {
  // The assignment happens when the menu program returns. If the script runs out first, exit_code_
  // keeps its earlier value, -1 at the start.
  return run_then([&] { exit_code_ = run_menu_program(machine, own_path); });
}

bool MenuRig::run_then(const std::function<void()>& program) {
  if (write_config) {
    const auto bytes = formats::encode_config(config);
    put("TQM.CFG", std::string(bytes.begin(), bytes.end()));
  }
  if (write_passwords) {
    const auto bytes = formats::encode_password_file(passwords);
    // ADD_FAILURE does not stop the test; the run goes on without a new password file.
    if (!bytes) ADD_FAILURE() << "passwords that tqpass.dat cannot hold";
    if (bytes) put("TQPASS.DAT", std::string(bytes->begin(), bytes->end()));
  }
  if (write_colors) {
    const auto bytes = formats::encode_colors(colors);
    put("COLORS.INF", std::string(bytes.begin(), bytes.end()));
  }
  rig.put_file("TQMENU/TQMENU.EXE", "");
  rig.disk.change_directory("\\TQMENU");
  return rig.run(program);
}

std::string MenuRig::text(int x, int y, int n) const {
  return platform::sim::cells_text(machine.video, x, y, n);
}

int MenuRig::attr_run(int x, int y, int n) const {
  return platform::sim::shared_attr(machine.video, x, y, n);
}

std::pair<int, int> MenuRig::highlight(uint8_t highlight_color) const {
  for (int y : kGridRows)
    for (int x : kGridColumns)
      if (attr_run(x, y, kTitleCells) == highlight_color) return {x, y};
  return {0, 0};
}

std::string crlf(std::string_view lf_text) {
  std::string out;
  for (char c : lf_text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace tq::menu::tests
