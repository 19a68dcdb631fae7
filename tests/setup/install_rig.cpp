/*
 * Builds a distribution on A:, queues the keys that answer the installation's first questions, and
 * reads back the folders and the progress bar. A test constructs the rig, calls start, adds its
 * further keys and then runs setup, as start only queues keys.
 */
#include "install_rig.h"

#include <algorithm>
#include <filesystem>

#include "formats/color_set.h"
#include "formats/menu_config.h"

namespace tq::setup::tests {

namespace {

// Bytes of every value, shifted per file so that no two files match.
std::string pattern(size_t n, int seed) {
  std::string out(n, '\0');
  // 7 is odd, so any 256 bytes in a row take every value once before the next line puts CR LF 1Ah
  // at offsets 1 to 3.
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
  if (n > 4) out.replace(1, 3, "\r\n\x1A");
  return out;
}

}  // namespace

Files distribution() {
  formats::MenuConfig config;
  config.blank_delay = 5;
  const auto cfg = formats::encode_config(config);
  const auto colors = formats::encode_colors(formats::kBuiltinColors);
  // Sizes: 3110 bytes give two 1555-byte marks, 3111 three, the rest one.
  return {
      {"TQMENU.EXE", pattern(3110, 1)},
      {"SETUP.EXE", pattern(3111, 2)},
      {"TQMENU.DOC", "The user's guide.\r\n\x1A"},
      {"READ.EXE", pattern(900, 3)},
      {"BROWSE.EXE", pattern(1555, 4)},
      {"TQM.CFG", std::string(cfg.begin(), cfg.end())},
      {"COLORS.INF", std::string(colors.begin(), colors.end())},
      {"TQPASS.DAT", pattern(284, 5)},
      {"README.BAT", "@ECHO OFF\r\nREAD.EXE TQMENU.DOC\r\n"},
      {"TIMER.EXE", pattern(700, 6)},
  };
}

InstallRig::InstallRig(std::string_view drives) : r("A" + std::string(drives)) {
  // The rig's own configuration and SETUP.EXE are turned off, because the distribution brings both
  // on A:.
  r.write_config = false;
  r.own_path = "A:\\SETUP.EXE";
  r.current_dir = "\\";
  r.put_setup_exe = false;
  for (const auto& [name, bytes] : distribution()) r.rig.put_file(name, bytes, 'A');
}

std::vector<std::string> InstallRig::names_in(std::string_view relative, char drive) const {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a missing folder gives an empty list instead of an exception.
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(r.rig.host_folder(drive)) / relative, ec))
    names.push_back(e.path().filename().string());
  // Directory order is unspecified, so sorting makes lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

void InstallRig::start(std::string_view path) {
  r.host.press("Enter");
  if (!path.empty()) {
    // Nine Deletes clear the nine characters of a default such as C:\TQMENU.
    for (int i = 0; i < 9; ++i) r.host.press("Delete");
    r.host.type(path);
  }
  r.host.press("Enter");
  r.host.press("y");
}

std::string InstallRig::bar() const {
  std::string out;
  for (int x = 14; x <= 66; ++x) {
    const uint8_t c = r.ch(x, 16);
    // DBh is the full block and DDh the left half block.
    out += c == 0xDB ? '#' : c == 0xDD ? '|' : '.';
  }
  return out;
}

std::string loader_batch(std::string_view drive_line, std::string_view cd_line) {
  return "ECHO OFF\r\n" + std::string(drive_line) + "\r\n" + std::string(cd_line) +
         "\r\ntqmenu.exe\r\ntqsys.bat\r\n";
}

}  // namespace tq::setup::tests
