// A program's own DOS path, its argument zero as DOS passes it.
#pragma once

#include <string>

namespace tq::platform {
class Disk;
}

namespace tq::platform::runtime {

// The DOS path the parent loaded this program by (TQ_PROGRAM), when it names
// this very executable; else the DOS path of the executable's host file when
// that lies on a drive; else the current DOS directory with the executable's
// name in upper case ("C:\TQMENU.EXE"), which is where DOS 2 programs look
// for themselves too.
std::string own_dos_path(Disk& disk);

}  // namespace tq::platform::runtime
