/*
 * Cuts and joins search paths as plain text, with the last backslash as the border between
 * directory and mask. Functions that build a new search path end it in the same catch-all mask, so
 * a typed mask such as *.EXE is dropped on the way up or down. No state is kept between calls.
 */
#include "browse/search_path.h"

#include <algorithm>

#include "platform/disk/dos_path.h"

namespace tq::browse {

namespace {
constexpr std::string_view kAllFiles = "*.*";
// An eight-character base name puts its dot at index 8, the ninth character, so nine characters
// must be searched.
constexpr std::size_t kFileDotWithin = 9;
}  // namespace

std::string root_search_path(char letter) {
  std::string path(1, letter);
  path += ":\\";
  path += kAllFiles;
  return path;
}

std::string root_of(std::string_view search_path) {
  // front() on an empty view is undefined, hence the fallback letter.
  return root_search_path(search_path.empty() ? 'C' : search_path.front());
}

bool dos_can_hold(std::string_view search_path) {
  constexpr std::size_t kDriveLength = 2;  // "C:"
  const std::string directory = directory_part(search_path);
  // directory_part keeps the drive, so its two characters are added to the limit.
  return directory.size() <= kDriveLength + platform::kMaxDirectoryText;
}

bool at_root(std::string_view search_path) {
  return std::count(search_path.begin(), search_path.end(), '\\') < 2;
}

std::string parent_of(std::string_view search_path) {
  if (std::count(search_path.begin(), search_path.end(), '\\') < 3) return root_of(search_path);
  const std::size_t last = search_path.rfind('\\');
  // For C:\A\B\*.* last is 6 and second_last is 4, which leaves C:\A. The count above guarantees
  // that both exist.
  const std::size_t second_last = search_path.rfind('\\', last - 1);
  std::string path(search_path.substr(0, second_last));
  path += '\\';
  path += kAllFiles;
  return path;
}

std::string result_path(std::string_view search_path, std::string_view name) {
  const std::size_t last = search_path.rfind('\\');
  std::string path(last == std::string_view::npos ? std::string_view{}
                                                  : search_path.substr(0, last + 1));
  path += name;
  return path;
}

std::string into_directory(std::string_view search_path, std::string_view name) {
  std::string path = result_path(search_path, name);
  path += '\\';
  path += kAllFiles;
  return path;
}

std::string without_blanks(std::string_view typed) {
  std::string out;
  for (char c : typed)
    if (c != ' ') out += c;
  return out;
}

std::string directory_part(std::string_view search_path) {
  const std::size_t last = search_path.rfind('\\');
  if (last == std::string_view::npos) return std::string(search_path.substr(0, 2));
  return std::string(search_path.substr(0, last));
}

// The result points into the caller's text, which must outlive it.
std::string_view mask_part(std::string_view search_path) {
  if (const std::size_t last = search_path.rfind('\\'); last != std::string_view::npos)
    return search_path.substr(last + 1);
  if (search_path.size() >= 2 && search_path[1] == ':') return search_path.substr(2);
  return search_path;
}

bool names_a_file(std::string_view name) {
  return name.substr(0, kFileDotWithin).find('.') != std::string_view::npos;
}

}  // namespace tq::browse
