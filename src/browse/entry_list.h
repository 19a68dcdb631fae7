// The browser's entry list: which directory entries it lists, and their
// order. Pure: the entries come from the caller's directory search.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/disk/disk.h"

namespace tq::browse {

// A DOS 8.3 name with its NUL, cut to 12 characters: 13 bytes an entry.
using EntryName = platform::ShortName;
using EntryList = std::vector<EntryName>;

// Listed are "." and "..", every entry whose attributes are exactly the
// directory bit, every other entry whose extension (the text after the
// first dot) is EXE, COM or BAT in any case, and every file the host lets
// the user run (vim, htop), whatever its name. A directory with more bits
// than its own (read-only, archive) therefore shows only when its name ends
// like a program.
bool is_listed(const platform::DirEntry& entry);

// Ascending by the names' byte values, from the first byte on; a name that
// is the beginning of another comes first. Directories and files mix, and
// "." and ".." come before letters and digits.
void sort_entries(EntryList& entries);

}  // namespace tq::browse
