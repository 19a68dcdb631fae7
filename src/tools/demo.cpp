#include "tools/demo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "formats/menu_config.h"

namespace tq::tools {

namespace {

namespace fs = std::filesystem;

// The distribution files that belong to the system itself, refreshed from
// the build on every start of the demo.
const char* const kProgramFiles[] = {"TQMENU.EXE", "SETUP.EXE",  "BROWSE.EXE", "READ.EXE",
                                     "TIMER.EXE",  "TQMENU.DOC", "README.BAT"};
// The settings a user changes: copied once.
const char* const kSettingsFiles[] = {"COLORS.INF", "TQPASS.DAT"};

struct DemoFile {
  const char* path;  // under C:, '/' between folders
  std::string text;  // LF line ends; written as a DOS text file
};

std::string dos_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

bool host_program(const char* path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) &&
         (fs::status(path, ec).permissions() & fs::perms::others_exec) != fs::perms::none;
}

// Menu entries, a title line and a command line each; the host programs
// only where this machine has them. Every entry shows something on the
// screen until a key, so that the way back to the menu can be seen.
std::string main_menu() {
  std::string m;
  if (host_program("/bin/bash"))
    m += "Command shell\nD:\\bin\\bash\n";
  else
    m += "Command shell\nD:\\bin\\sh\n";
  m += "Hello (batch)\nC:\\DEMO\\HELLO.BAT\n";
  m += "Utilities\n*\n";
  if (host_program("/usr/bin/top")) m += "Top (direct run)\nD:\\usr\\bin\\top|\n";
  m += "User's guide\nC:\\DEMO\\GUIDE.BAT\n";
  return m;
}

// The submenu of "Utilities", the third entry: menu2.dat.
std::string utilities_menu() {
  std::string m;
  if (host_program("/usr/bin/man")) m += "Manual pages\nD:\\usr\\bin\\man man\n";
  if (host_program("/usr/bin/nano"))
    m += "Text editor\nD:\\usr\\bin\\nano\n";
  else if (host_program("/usr/bin/vi"))
    m += "Text editor\nD:\\usr\\bin\\vi\n";
  if (host_program("/usr/bin/htop")) m += "htop\nD:\\usr\\bin\\htop|\n";
  m += "About the demo\nC:\\DEMO\\ABOUT.BAT\n";
  return m;
}

std::vector<DemoFile> demo_files() {
  return {
      // As the installation writes it for C:\TQMENU.
      {"TQM.BAT", "ECHO OFF\nC:\nCD\\TQMENU\ntqmenu.exe\ntqsys.bat\n"},
      {"TQMENU/TQM.DAT", main_menu()},
      {"TQMENU/MENU2.DAT", utilities_menu()},
      {"DEMO/HELLO.BAT",
       "@ECHO OFF\nECHO Hello from a batch file in C:\\DEMO.\nECHO The menu comes back after "
       "the next key.\nPAUSE\n"},
      {"DEMO/GUIDE.BAT", "@ECHO OFF\nC:\\TQMENU\\READ.EXE C:\\TQMENU\\TQMENU.DOC\n"},
      {"DEMO/ABOUT.BAT",
       "@ECHO OFF\nECHO This demonstration machine keeps its drive C: in a folder of its\nECHO "
       "own; drive D: is the root of this computer. F3 starts this batch\nECHO file too: it is "
       "the special program of C:\\TQMENU\\TQM.CFG.\nPAUSE\n"},
  };
}

// Where a file is made before it takes its place in one step: a demo file is
// never met half-written, however its writing ends.
fs::path beside(const fs::path& path) {
  return path.parent_path() / ("." + path.filename().string() + ".new");
}

bool take_place(const fs::path& made, const fs::path& path, std::error_code& ec) {
  if (!ec) fs::rename(made, path, ec);
  if (!ec) return true;
  std::error_code ignored;
  fs::remove(made, ignored);
  return false;
}

void copy_whole(const fs::path& from, const fs::path& to, std::error_code& ec) {
  const fs::path made = beside(to);
  fs::copy_file(from, made, fs::copy_options::overwrite_existing, ec);
  take_place(made, to, ec);
}

bool write_bytes(const fs::path& path, const std::string& bytes) {
  const fs::path made = beside(path);
  std::ofstream out(made, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  out.close();
  std::error_code ec;
  if (!out) ec = std::make_error_code(std::errc::io_error);
  return take_place(made, path, ec);
}

// A newer program from the build replaces the demo's copy in one step: the
// copy goes beside it and is renamed over it, so a demo already running from
// that file, or an interrupted refresh, never meets a half-written program.
void refresh_program(const fs::path& from, const fs::path& to, std::error_code& ec) {
  if (fs::exists(to, ec) && fs::last_write_time(from, ec) <= fs::last_write_time(to, ec)) return;
  copy_whole(from, to, ec);
}

bool fail(const std::string& what) {
  std::fprintf(stderr, "tqm: %s\n", what.c_str());
  return false;
}

bool lay_out(const fs::path& root, const fs::path& dist) {
  std::error_code ec;
  const fs::path c = root / "C";
  fs::create_directories(c / "TQMENU", ec);
  fs::create_directories(c / "DEMO", ec);
  if (ec) return fail("cannot make the demo folder " + root.string() + ": " + ec.message());
  if (!fs::exists(dist / "TQMENU.EXE"))
    return fail("no TQMENU.EXE in " + dist.string());

  for (const char* name : kProgramFiles) {
    if (!fs::exists(dist / name)) continue;
    refresh_program(dist / name, c / "TQMENU" / name, ec);
    if (ec) return fail("cannot copy " + std::string(name) + ": " + ec.message());
  }
  for (const char* name : kSettingsFiles) {
    if (!fs::exists(dist / name) || fs::exists(c / "TQMENU" / name)) continue;
    copy_whole(dist / name, c / "TQMENU" / name, ec);
    if (ec) return fail("cannot copy " + std::string(name) + ": " + ec.message());
  }
  for (const DemoFile& f : demo_files()) {
    const fs::path path = c / f.path;
    if (fs::exists(path)) continue;
    if (!write_bytes(path, dos_text(f.text))) return fail("cannot write " + path.string());
  }
  const fs::path config = c / "TQMENU" / "TQM.CFG";
  if (!fs::exists(config)) {
    formats::MenuConfig settings;
    settings.set_command("C:\\DEMO\\ABOUT.BAT");
    settings.blank_delay = 5;
    const auto bytes = formats::encode_config(settings);
    if (!write_bytes(config, std::string(bytes.begin(), bytes.end())))
      return fail("cannot write " + config.string());
  }
  // The password file is for its owner only, as setup keeps it.
  fs::permissions(c / "TQMENU" / "TQPASS.DAT", fs::perms::owner_read | fs::perms::owner_write, ec);
  return true;
}

}  // namespace

int lay_out_demo(const std::string& dir, const std::string& dist) {
  std::error_code ec;
  const fs::path root = fs::absolute(dir, ec);
  if (ec) {
    fail("cannot find the demo folder " + dir + ": " + ec.message());
    return 1;
  }
  if (!lay_out(root, dist)) return 1;
  const std::string drives = "C=" + (root / "C").string() + ";D=/";
  ::setenv("TQ_DRIVES", drives.c_str(), 1);
  return 0;
}

std::string default_demo_folder(const std::string& tqm_folder, bool installed) {
  if (!installed) return (fs::path(tqm_folder) / "demo").string();
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return (fs::path(data) / "tqmenu" / "demo").string();
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return (fs::path(home) / ".local/share/tqmenu/demo").string();
  return {};
}

}  // namespace tq::tools
