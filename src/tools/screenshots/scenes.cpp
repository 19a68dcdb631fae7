/*
 * Prepares the sim machine for each picture and runs the real program code on it. A scene queues
 * its keys in rig.host first and then calls a run function, which lays out the files and starts
 * the program; keys queued after that would come too late for it. The browser scene is the
 * exception, as it runs two programs and queues its keys between them.
 */
#include "tools/screenshots/scenes.h"

#include <string>
#include <utility>
#include <vector>

#include "formats/color_set.h"
#include "formats/menu_config.h"
#include "browse/browse_program.h"
#include "formats/password_file.h"
#include "menu/menu_program.h"
#include "setup/setup_program.h"

namespace tq::tools {

namespace {

using platform::sim::SimDiskRig;
using Entries = std::vector<std::pair<std::string, std::string>>;

// The 4th entry of the main menu, slot 3, opens MENU3.DAT.
const Entries kMainMenu = {
    {"Command shell", "D:\\bin\\bash"},    {"Text editor", "D:\\usr\\bin\\vim"},
    {"Spreadsheet", "C:\\CALC\\CALC.EXE"}, {"Utilities", "*"},
    {"File manager", "D:\\usr\\bin\\mc"},  {"Process viewer", "D:\\usr\\bin\\htop|"},
    {"Python", "D:\\usr\\bin\\python3"},   {"Letters", "C:\\WP\\WP.EXE;"},
    {"Backup", "C:\\BIN\\BACKUP.BAT"},     {"User's guide", "C:\\TQMENU\\README.BAT"},
};
const Entries kUtilities = {
    {"Disk usage", "D:\\usr\\bin\\ncdu"},
    {"Calendar", "D:\\usr\\bin\\cal"},
    {"Manual pages", "D:\\usr\\bin\\man man"},
    {"Archive", "C:\\BIN\\ZIP.BAT"},
};

// Copies by iterators, so bytes of value 0 stay in the string.
template <size_t N>
std::string bytes_of(const std::array<uint8_t, N>& a) {
  return std::string(a.begin(), a.end());
}

std::string menu_file(const Entries& entries) {
  std::string bytes;
  for (const auto& [title, command] : entries) bytes += title + "\r\n" + command + "\r\n";
  return bytes;
}

// C:\TQMENU as the installation leaves it, with the menus above, on a
// machine whose clock stands at a fixed time.
void lay_out(SimDiskRig& rig) {
  rig.host.set_wall_start(2026, 12, 20, 9, 41, 0);
  formats::MenuConfig config;
  config.set_command("C:\\BIN\\NOTES.BAT");
  rig.put_file("TQMENU/TQM.CFG", bytes_of(formats::encode_config(config)));
  rig.put_file("TQMENU/COLORS.INF", bytes_of(formats::encode_colors(formats::kBuiltinColors)));
  rig.put_file("TQMENU/TQPASS.DAT",
               bytes_of(formats::encode_password_file(formats::PasswordSlots{}).value()));
  rig.put_file("TQMENU/TQM.DAT", menu_file(kMainMenu));
  rig.put_file("TQMENU/MENU3.DAT", menu_file(kUtilities));
  // Empty files are enough, since the scenes call the programs' C++ functions directly.
  for (const char* program : {"TQMENU.EXE", "SETUP.EXE", "BROWSE.EXE", "READ.EXE"})
    rig.put_file(std::string("TQMENU/") + program, "");
  rig.disk.change_directory("\\TQMENU");
}

void run_menu(SimDiskRig& rig) {
  lay_out(rig);
  rig.run([&] { menu::run_menu_program(rig.machine, "C:\\TQMENU\\TQMENU.EXE"); });
}

void run_setup(SimDiskRig& rig) {
  lay_out(rig);
  rig.run([&] { setup::run_setup_program(rig.machine, "C:\\TQMENU\\SETUP.EXE"); });
}

// The browser as setup's F1 opens it: over setup's screen, in the
// installation directory, with a few programs beside the system's own.
void run_browser(SimDiskRig& rig) {
  lay_out(rig);
  for (const char* file : {"TQMENU/NOTES.BAT", "TQMENU/CALC.EXE", "TQMENU/EDIT.COM"})
    rig.put_file(file, "");
  rig.disk.make_directory("\\TQMENU\\TOOLS");
  rig.run([&] { setup::run_setup_program(rig.machine, "C:\\TQMENU\\SETUP.EXE"); });
  // Queued only now, because setup would have taken them during its own run.
  rig.host.keys({"Down", "Down"});
  rig.run([&] { browse::run_browse_program(rig.machine); });
}

// The name picks a scene on the command line and also names its file, so two scenes with one name
// would write the same picture.
const Scene kScenes[] = {
    {"menu", "The main menu", run_menu},
    {"submenu", "A submenu",
     [](SimDiskRig& rig) {
       // Three Downs from the first entry reach "Utilities", whose command "*" stands for a
       // submenu.
       rig.host.keys({"Down", "Down", "Down", "Enter"});
       run_menu(rig);
     }},
    {"options", "Command options for an entry (Space)",
     [](SimDiskRig& rig) {
       // One Down moves to "Text editor". No Enter follows the typed text, so it is still being
       // edited when the keys run out.
       rig.host.keys({"Down"});
       rig.host.press(" ");
       rig.host.type("notes.txt");
       run_menu(rig);
     }},
    {"setup", "Setup's main screen", run_setup},
    {"colors", "Setup's colour editor",
     [](SimDiskRig& rig) {
       rig.host.keys({"Down", "Down", "Down", "Enter"});
       rig.host.type("M");
       run_setup(rig);
     }},
    {"browser", "The directory browser (F1 in a path field)", run_browser},
};

}  // namespace

// The span views a static array, so it stays valid after the call.
std::span<const Scene> scenes() {
  return kScenes;
}

}  // namespace tq::tools
