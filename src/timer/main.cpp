// TIMER.EXE: the countdown the menu program's password joke runs.
#include "platform/runtime/dos_program.h"
#include "timer/timer_program.h"

int main(int argc, char** argv) {
  return tq::platform::runtime::run_dos_program(argc, argv, tq::timer::run_timer_program);
}
