// DOS paths as text: drive letters, backslashes, ".", "..", relative paths
// and the per-drive current directories, resolved to a drive and a list of
// upper-case parts from that drive's root.
//
// Pure: nothing here asks the host whether a part exists.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/disk.h"

namespace tq::platform {

// DOS keeps a directory path ("\WP51\MACROS", from the root) within 64
// characters.
inline constexpr size_t kMaxDirectoryText = 64;

inline constexpr int kDriveCount = 26;

// Parts from the root, upper case, as DOS keeps a current directory.
using DirectoryParts = std::vector<std::string>;
using CurrentDirectories = std::array<DirectoryParts, kDriveCount>;

// What the last part of a path must be.
enum class PathTarget {
  file,       // an 8.3 name
  directory,  // a folder: every part an 8.3 name, "C:" and a trailing '\' allowed
  search      // an 8.3 mask (*.*, *.EXE, A?C.*)
};

struct DosPath {
  int drive = 0;         // 0 = A:
  DirectoryParts parts;  // from the root; for file and search the last is the name or mask
};

// Resolves `text` against the current drive and directories. The text ends
// at its first NUL, as DOS reads it; '/' separates like '\'; ".." at the root
// stays at the root; a trailing dot on a name ("README.") is dropped.
// Errors: invalid_drive for a drive that is not a letter (whether the drive is
// mapped is the caller's question); path_not_found for an empty path, empty
// parts ("A\\B"), a part that is not 8.3 (too long, a forbidden character,
// a wildcard outside a search mask), and a directory path over 64 characters.
DosResult<DosPath> resolve_dos_path(std::string_view text, PathTarget target, int current_drive,
                                    const CurrentDirectories& current);

// "WP51\MACROS": parts joined by backslashes, as DOS 47h gives a directory.
std::string directory_text(std::span<const std::string> parts);
// "C:\WP51\MACROS": drive, colon, backslash and the parts.
std::string full_path_text(int drive, std::span<const std::string> parts);

}  // namespace tq::platform
