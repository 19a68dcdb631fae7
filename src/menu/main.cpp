// TQMENU.EXE: the menu program, started by TQM.BAT from the installation
// directory.
#include "menu/menu_program.h"
#include "platform/runtime/dos_program.h"

int main(int argc, char** argv) {
  return tq::platform::runtime::run_dos_program(
      argc, argv, [](tq::platform::Machine& machine, const std::vector<std::string>& args) {
        return tq::menu::run_menu_program(machine, args.empty() ? std::string() : args[0]);
      },
      tq::platform::runtime::ScreenNeed::full_screen, tq::platform::runtime::Secrets::held);
}
