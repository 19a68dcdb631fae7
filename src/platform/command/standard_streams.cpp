/*
 * Turns the file names taken from redirections into streams, and makes and fills the files behind
 * them. Both open functions test for the NUL and CON devices before they touch the disk, and keep
 * files by full DOS path, so a later change of directory does not redirect them. No handle stays
 * open between calls: append_text opens, seeks, writes and closes each time.
 */
#include "platform/command/standard_streams.h"

#include <cstdio>
#include <span>

#include "platform/command/command_line.h"

namespace tq::platform::command {

namespace {

// The last part of a path without its extension, in upper case.
std::string device_part(std::string_view name) {
  // "C:\X\nul.txt" is cut after the last backslash, then at the first dot, and compares as "NUL".
  const auto cut = name.find_last_of("\\:");
  auto last = cut == std::string_view::npos ? name : name.substr(cut + 1);
  last = last.substr(0, last.find('.'));
  return upper(last);
}

bool is_console_device(std::string_view name) {
  return device_part(name) == "CON";
}

// How many names a pipe's file tries before the pipe gives up.
constexpr uint32_t kPipeNameTries = 256;

}  // namespace

bool is_null_device(std::string_view name) {
  return device_part(name) == "NUL";
}

std::optional<StandardStream> open_output(Disk& disk, std::string_view name, bool append) {
  if (is_null_device(name)) return StandardStream{StandardStream::Kind::null, ""};
  if (is_console_device(name)) return StandardStream{};
  const auto full = disk.full_dos_path(name);
  if (!full) return std::nullopt;
  // An existing file opened for append is left untouched; in the other cases writing an empty text
  // creates or empties it.
  if (!(append && disk.exists(*full)) &&
      disk.write_file(*full, "", FileMode::binary) != DosError::none)
    return std::nullopt;
  return StandardStream{StandardStream::Kind::file, *full};
}

std::optional<StandardStream> open_input(Disk& disk, std::string_view name) {
  if (is_null_device(name)) return StandardStream{StandardStream::Kind::null, ""};
  if (is_console_device(name)) return StandardStream{};
  const auto full = disk.full_dos_path(name);
  if (!full || !disk.exists(*full)) return std::nullopt;
  return StandardStream{StandardStream::Kind::file, *full};
}

std::optional<StandardStream> make_pipe_file(Disk& disk, const std::string& folder,
                                            uint32_t seed) {
  std::string where =
      folder.empty() ? std::string(1, static_cast<char>('A' + disk.current_drive())) + ":\\"
                     : folder;
  if (where.back() != '\\') where += '\\';
  for (uint32_t n = 0; n < kPipeNameTries; ++n) {
    char name[16];
    // The mask keeps 28 bits, so the number is always seven digits and the name fits 8.3; after
    // FFFFFFF the count wraps to 0000000.
    std::snprintf(name, sizeof name, "%%%07X.$$$", (seed + n) & 0xFFFFFFFu);
    const std::string path = where + name;
    if (disk.exists(path)) continue;
    return open_output(disk, path, false);
  }
  return std::nullopt;
}

DosError append_text(Disk& disk, const std::string& dos_path, std::string_view text) {
  const auto handle = disk.open(dos_path, OpenMode::write, FileMode::text);
  if (!handle) return handle.error;
  DosError error = disk.seek(handle.value, 0, SeekFrom::end).error;
  if (error == DosError::none) {
    const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    error = disk.write(handle.value, bytes).error;
  }
  // Closing happens even after a failed seek or write, so the handle is not leaked; the earlier
  // error is the one reported.
  const DosError closed = disk.close(handle.value);
  return error != DosError::none ? error : closed;
}

}  // namespace tq::platform::command
