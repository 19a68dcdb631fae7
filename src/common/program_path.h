// Where a program finds itself: the path DOS started it under, for the
// programs that keep their files beside themselves.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace tq::common {

// Argument zero up to its first blank. DOS 2 passes no program path, and a
// program that lies on no drive has none either: then the current drive and
// directory with `file_name` ("C:\TQMENU\setup.exe", "C:\setup.exe" at the
// root).
std::string program_path(platform::Machine& machine, std::string_view argument_zero,
                         std::string_view file_name);

}  // namespace tq::common
