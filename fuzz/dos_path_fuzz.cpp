// The DOS path parser over any text. A path it accepts is on a drive A..Z,
// every part an upper-case 8.3 name (the last an 8.3 mask for a search),
// never "." or "..", its folders within DOS's 64 characters; written out in
// full it resolves to itself from anywhere. The text ends at its first NUL,
// '/' is '\', ASCII letters may be of either case; a refused path gives
// nothing but its error.
//
// Input: a first byte picks the current drive and what the last line names
// (a file, a folder or a search mask); then lines. Every line but the last
// changes the current directory as CD would, the last is the path.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/disk/dos_path.h"
#include "platform/disk/short_names.h"

using namespace tq::platform;

namespace {

bool same(const DosResult<DosPath>& a, const DosResult<DosPath>& b) {
  return a.error == b.error && a.value.drive == b.value.drive && a.value.parts == b.value.parts;
}

std::string with_ascii_case(std::string_view text, bool upper) {
  std::string out(text);
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

DosResult<DosPath> checked_resolve(std::string_view text, PathTarget target, int drive,
                                   const CurrentDirectories& current) {
  const auto got = resolve_dos_path(text, target, drive, current);
  const auto again = [&](std::string_view other) {
    return resolve_dos_path(other, target, drive, current);
  };
  std::string slashes(text);
  std::replace(slashes.begin(), slashes.end(), '\\', '/');
  TQ_FUZZ_CHECK(same(again(slashes), got));
  TQ_FUZZ_CHECK(same(again(with_ascii_case(text, true)), got));
  TQ_FUZZ_CHECK(same(again(with_ascii_case(text, false)), got));
  TQ_FUZZ_CHECK(same(again(text.substr(0, text.find('\0'))), got));

  if (!got) {
    TQ_FUZZ_CHECK(got.error == DosError::path_not_found || got.error == DosError::invalid_drive);
    TQ_FUZZ_CHECK(got.value.drive == 0 && got.value.parts.empty());
    return got;
  }
  const DosPath& path = got.value;
  TQ_FUZZ_CHECK(path.drive >= 0 && path.drive < kDriveCount);
  TQ_FUZZ_CHECK(target == PathTarget::directory || !path.parts.empty());
  for (size_t k = 0; k < path.parts.size(); ++k) {
    const std::string& part = path.parts[k];
    const bool is_name = k + 1 < path.parts.size() || target != PathTarget::search;
    TQ_FUZZ_CHECK(is_name ? fits_8_3(part) : is_dos_mask(part));
    TQ_FUZZ_CHECK(part.size() <= 12);
    TQ_FUZZ_CHECK(dos_upper(part) == part);
  }
  const size_t folders =
      target == PathTarget::directory ? path.parts.size() : path.parts.size() - 1;
  const std::string folder_text = "\\" + directory_text(std::span(path.parts).first(folders));
  TQ_FUZZ_CHECK(folder_text.size() <= kMaxDirectoryText);

  // Written in full it is the same path, whatever drive and folders are current.
  const std::string full = full_path_text(path.drive, path.parts);
  TQ_FUZZ_CHECK(full.size() <= 2 + kMaxDirectoryText + 13);
  const auto from_anywhere = resolve_dos_path(full, target, (path.drive + 1) % kDriveCount, {});
  TQ_FUZZ_CHECK(same(from_anywhere, got));
  return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const PathTarget target = static_cast<PathTarget>(data[0] % 3);
  const int drive = (data[0] / 3) % kDriveCount;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  CurrentDirectories current;
  for (size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    const auto cd = checked_resolve(text.substr(0, end), PathTarget::directory, drive, current);
    if (cd) current[cd.value.drive] = cd.value.parts;
    text.remove_prefix(end + 1);
  }
  checked_resolve(text, target, drive, current);
  return 0;
}
