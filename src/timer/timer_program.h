// TIMER.EXE: the countdown of the menu program's password joke.
//
// The menu program opens a box at (25,6)-(55,17) with "SECONDS TILL
// DETONATION" in it and runs this program with wait. It sees the same screen,
// counts from 10 down to 0 in the middle of that box, one step a second, and
// ends. It changes only the two cells of the number, keeping their
// attributes, so the box stays as the menu program drew it.
#pragma once

#include <string>
#include <vector>

#include "platform/machine.h"

namespace tq::timer {

// Where the number stands: the units digit on the box's middle column, the
// tens digit left of it.
inline constexpr int kUnitsColumn = 40;
inline constexpr int kNumberRow = 10;
inline constexpr int kCountFrom = 10;
inline constexpr int kStepMs = 1000;

// The arguments are not used. Always returns exit code 0.
int run_timer_program(platform::Machine& machine, const std::vector<std::string>& args);

}  // namespace tq::timer
