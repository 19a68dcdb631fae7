// tqpass.dat on the disk, as the menu program and setup both read it and as
// setup writes it: the 284 bytes in text mode, in the current directory.
// What each program shows when the file is missing or refused is its own.
#pragma once

#include "formats/password_file.h"
#include "platform/disk/disk.h"

namespace tq::common {

enum class PasswordFileRead {
  loaded,
  missing,   // cannot be opened for reading and updating
  tampered,  // short, a marker differs, or a field would not survive text mode
};

// Fills `into` only when the file is loaded. The file is opened for
// updating as well, so a password file that could not be rewritten (a
// read-only file) counts as missing. The stored bytes are wiped once
// decoded.
PasswordFileRead read_password_file(platform::Disk& disk, formats::PasswordSlots& into);

// Replaces tqpass.dat with the slots (the old file stays whole when this
// fails, and keeps its permissions when it succeeds). The DOS error of the
// create, the write or the close; invalid_handle when a slot holds a byte
// that the file cannot store.
platform::DosError write_password_file(platform::Disk& disk, const formats::PasswordSlots& slots);

}  // namespace tq::common
