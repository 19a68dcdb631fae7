/*
 * Turns DOS path text into a drive number and a list of parts from that drive's root, and such
 * lists back into text. resolve_dos_path takes off the drive letter, starts from that drive's
 * current directory unless the rest begins with a separator, then applies the parts one by one to
 * the list. The target decides what the last part may be. Nothing is kept between calls: the
 * current directories come in as an argument.
 */
#include "platform/disk/dos_path.h"

#include "platform/disk/short_names.h"

namespace tq::platform {
namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The parts between separators; a trailing separator gives no empty part but
// sets `trailing`.
std::vector<std::string_view> split_parts(std::string_view rest, bool& trailing) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  trailing = false;
  while (start < rest.size()) {
    size_t end = start;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    // "A\\B" yields an empty middle part here, which resolve_dos_path then refuses.
    parts.push_back(rest.substr(start, end - start));
    if (end == rest.size()) return parts;
    start = end + 1;
    if (start == rest.size()) trailing = true;
  }
  return parts;
}

// The length of "\A\B" for these parts.
size_t directory_length(std::span<const std::string> parts) {
  // The root has no parts but still counts its one backslash; {"WP51", "MACROS"} gives 5 + 7 = 12.
  size_t length = parts.empty() ? 1 : 0;
  for (const auto& part : parts) length += 1 + part.size();
  return length;
}

}  // namespace

DosResult<DosPath> resolve_dos_path(std::string_view text, PathTarget target, int current_drive,
                                    const CurrentDirectories& current) {
  DosResult<DosPath> out;
  const auto fail = [&](DosError error) {
    // The value may already hold a drive and some parts, so it is emptied before an error goes
    // out.
    out.value = {};
    out.error = error;
    return out;
  };
  text = text.substr(0, text.find('\0'));

  DosPath& path = out.value;
  path.drive = current_drive;
  std::string_view rest = text;
  if (text.size() >= 2 && text[1] == ':') {
    if (!is_letter(text[0])) return fail(DosError::invalid_drive);
    path.drive = dos_upper(static_cast<uint8_t>(text[0])) - 'A';
    rest = text.substr(2);
  }
  if (path.drive < 0 || path.drive >= kDriveCount) return fail(DosError::invalid_drive);
  // "C:" alone gets past this for a directory and means that drive's current directory.
  if (rest.empty() && (target != PathTarget::directory || text.empty()))
    return fail(DosError::path_not_found);

  const bool absolute = !rest.empty() && is_separator(rest.front());
  if (absolute) rest.remove_prefix(1);
  if (!absolute) path.parts = current[path.drive];

  bool trailing = false;
  const auto parts = split_parts(rest, trailing);
  if (trailing && target != PathTarget::directory) return fail(DosError::path_not_found);
  for (size_t k = 0; k < parts.size(); ++k) {
    std::string_view part = parts[k];
    const bool last = k + 1 == parts.size();
    if (part.empty()) return fail(DosError::path_not_found);
    if (part == "." || part == "..") {
      // A file or search path has to end in a name or mask, which "." and ".." do not give.
      if (last && target != PathTarget::directory) return fail(DosError::path_not_found);
      if (part == ".." && !path.parts.empty()) path.parts.pop_back();
      continue;
    }
    if (part.size() > 1 && part.back() == '.') part.remove_suffix(1);
    const bool valid = last && target == PathTarget::search ? is_dos_mask(part) : fits_8_3(part);
    if (!valid) return fail(DosError::path_not_found);
    path.parts.push_back(dos_upper(part));
  }
  // Reached by "\" or "C:\" for a file or search; it also keeps the size() - 1 below from wrapping
  // round.
  if ((target != PathTarget::directory) && path.parts.empty())
    return fail(DosError::path_not_found);

  // The limit is on the folder alone: for the file "\A\B.TXT" only "\A" counts, as 2.
  const size_t folder_parts =
      target == PathTarget::directory ? path.parts.size() : path.parts.size() - 1;
  if (directory_length(std::span(path.parts).first(folder_parts)) > kMaxDirectoryText)
    return fail(DosError::path_not_found);
  return out;
}

std::string directory_text(std::span<const std::string> parts) {
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += '\\';
    text += part;
  }
  return text;
}

std::string full_path_text(int drive, std::span<const std::string> parts) {
  std::string text;
  text += static_cast<char>('A' + drive);
  text += ":\\";
  return text + directory_text(parts);
}

}  // namespace tq::platform
