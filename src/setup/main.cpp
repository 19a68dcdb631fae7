// SETUP.EXE: installs the menu system and edits its menus, colours,
// passwords and settings; started by the menu's F1 from the installation
// directory, or by hand from the distribution.
#include "platform/runtime/dos_program.h"
#include "setup/setup_program.h"

int main(int argc, char** argv) {
  return tq::platform::runtime::run_dos_program(
      argc, argv, [](tq::platform::Machine& machine, const std::vector<std::string>& args) {
        return tq::setup::run_setup_program(machine, args.empty() ? std::string() : args[0]);
      },
      tq::platform::runtime::ScreenNeed::full_screen, tq::platform::runtime::Secrets::held);
}
