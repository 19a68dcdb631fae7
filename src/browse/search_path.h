// The browser's search path as text: "C:\DOS\*.*", a drive, a directory and
// a file mask. Pure: nothing here asks the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tq::browse {

// The longest search path the browser keeps: what the path line on the
// bottom box can show and edit.
inline constexpr std::size_t kMaxSearchPath = 78;
// The longest answer a caller's 80-cell input buffer holds with its
// terminator.
inline constexpr std::size_t kMaxResultPath = 79;

// "X:\*.*": the root of drive `letter`.
std::string root_search_path(char letter);
// The root of the search path's own drive (its first character).
std::string root_of(std::string_view search_path);
// ".." : the parent directory's "*.*" (C:\A\B\*.* gives C:\A\*.*); the root
// of the drive when there are fewer than three backslashes.
std::string parent_of(std::string_view search_path);
// Whether DOS could hold the search path's directory as a path: its text
// from the root ("\A\B" of C:\A\B\*.*) within 64 characters.
bool dos_can_hold(std::string_view search_path);
// Whether the search path lists the root of its drive (no ".." there).
bool at_root(std::string_view search_path);
// A directory entry: the text after the last backslash becomes the name and
// "\*.*" (C:\A\*.* with GAMES gives C:\A\GAMES\*.*).
std::string into_directory(std::string_view search_path, std::string_view name);
// A file entry: the search path up to its last backslash, then the name
// (C:\DOS\*.* with EDIT.COM gives C:\DOS\EDIT.COM).
std::string result_path(std::string_view search_path, std::string_view name);

// The typed text without its blanks.
std::string without_blanks(std::string_view typed);
// What the check of a typed path changes to: the text before its last
// backslash, or without a backslash its first two characters ("C:").
std::string directory_part(std::string_view search_path);
// The mask of a search path: the text after its last backslash, or after the
// drive ("C:*.EXE" gives *.EXE), or all of it.
std::string_view mask_part(std::string_view search_path);

// The selected name counts as a file when a dot stands among its first nine
// characters; "." and ".." are handled before.
bool names_a_file(std::string_view name);

}  // namespace tq::browse
