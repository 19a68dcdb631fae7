// READ.EXE: a document viewer on the machine's screen.
//
// The menu program runs it as "READ.EXE TQMENU.DOC" for its F2 key. It shows
// the file named by its first argument with a title line, a scrolling area
// and a key line, scrolls with the keys and the mouse wheel (three lines a
// notch), and ends on Escape or F10. It writes no file.
#pragma once

#include <string>
#include <vector>

#include "platform/machine.h"

namespace tq::read {

// `args` is the program's argument list as DOS passes it: its own name first,
// then the document's file name. The machine must have a disk attached.
// Always returns exit code 0.
int run_read_program(platform::Machine& machine, const std::vector<std::string>& args);

}  // namespace tq::read
