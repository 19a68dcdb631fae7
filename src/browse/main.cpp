// BROWSE.EXE: the directory pop-up, started by setup from the installation
// directory.
#include "browse/browse_program.h"
#include "platform/runtime/dos_program.h"

int main(int argc, char** argv) {
  return tq::platform::runtime::run_dos_program(
      argc, argv, [](tq::platform::Machine& machine, const std::vector<std::string>&) {
        return tq::browse::run_browse_program(machine);
      });
}
