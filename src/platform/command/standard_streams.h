// Where a command's standard input and output go once its redirections are
// taken off (redirection.h): the console, a file on a drive, or a device.
//
// The devices are DOS's NUL (nothing to read, writes dropped; also as
// NUL.EXT or in any folder, C:\X\NUL) and CON (the console itself).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk/disk.h"
#include "platform/exec/exec.h"

namespace tq::platform::command {

// The output a ">" or ">>" names, made ready for writing at its end: a
// file is created (emptied first unless `append`). Nothing when it cannot
// be made (DOS's "File creation error").
std::optional<StandardStream> open_output(Disk& disk, std::string_view name, bool append);
// The input a "<" names: a file must exist (else nothing: "File not found").
std::optional<StandardStream> open_input(Disk& disk, std::string_view name);
// A fresh empty file for the output of one side of a pipe, in `folder`
// (the TEMP folder, or the root of the current drive when that is empty),
// under a name no file there has, as DOS 5 and later made them: "%", seven
// hex digits from `seed` (the clock) on, ".$$$". A pipe of a nested
// interpreter or of another session, or a file left by a session killed in
// the middle of a pipe, is passed over rather than in the way.
std::optional<StandardStream> make_pipe_file(Disk& disk, const std::string& folder,
                                            uint32_t seed);

// Text added at the end of an output file, in text mode (CR LF line ends).
DosError append_text(Disk& disk, const std::string& dos_path, std::string_view text);

// Whether a file name is the NUL device (the test "IF EXIST X\NUL" rests on
// it: X\NUL exists when the folder X does).
bool is_null_device(std::string_view name);

}  // namespace tq::platform::command
