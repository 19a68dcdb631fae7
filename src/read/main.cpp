// READ.EXE: shows the document named by its argument.
#include "platform/runtime/dos_program.h"
#include "read/read_program.h"

int main(int argc, char** argv) {
  return tq::platform::runtime::run_dos_program(argc, argv, tq::read::run_read_program);
}
