// The DOS view of the host: drive letters over host folders, DOS paths,
// file handles in text or binary mode, directory search, and the
// critical-error hook.
//
// Paths are DOS paths as the programs write them ("C:\WP51\WP.EXE",
// "tqm.dat", "..\X", "\tqsys.bat"); they resolve case-insensitively onto host
// names. New files and folders get upper-case names. Search results are 8.3
// names in upper case; a host name that does not fit 8.3 has a stable short
// alias that resolves back to it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq::platform {

// DOS error codes (the values of interrupt 21h's AX on failure).
enum class DosError : uint8_t {
  none = 0,
  file_not_found = 2,
  path_not_found = 3,
  too_many_open_files = 4,
  access_denied = 5,
  invalid_handle = 6,
  invalid_drive = 15,
  no_more_files = 18,
  write_protected = 19,
  not_ready = 21,
  write_fault = 29,
  file_exists = 80,
};

// What a critical-error hook tells the disk: try the operation again, or let
// it fail with its error (DOS's "ignore" and "fail" both end up here).
enum class CriticalAction { retry, fail };

struct CriticalError {
  enum class Kind { not_ready, write_protected } kind;
  char drive = 'C';  // upper-case letter
  bool writing = false;
};

using CriticalErrorHook = std::function<CriticalAction(const CriticalError&)>;

enum class OpenMode { read, write, read_write };
enum class FileMode {
  text,   // CR LF written for LF; CR LF read as LF; 1Ah ends the file on reading
  binary  // bytes pass through
};
enum class SeekFrom { start, current, end };

// File attribute bits of a directory entry.
namespace attr {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolume = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
}  // namespace attr

struct DirEntry {
  std::string name;  // 8.3, upper case ("." and ".." as they are)
  uint8_t attributes = 0;
  uint32_t size = 0;
  uint16_t dos_time = 0, dos_date = 0;
};

// The state of one directory search between find_first and find_next (DOS
// keeps it in the DTA). Owned by the caller.
struct FindState {
  std::vector<DirEntry> entries;
  size_t next = 0;
};

template <typename T>
struct DosResult {
  T value{};
  DosError error = DosError::none;
  explicit operator bool() const { return error == DosError::none; }
};

// Drive letter to host folder. Letters A..Z.
using DriveMap = std::map<char, std::string>;

// TQ_DRIVES text ("C=/abs/path;D=/abs/path", letters in any case) to a map;
// entries that are not a letter, '=' and an absolute path are skipped.
DriveMap parse_drive_map(std::string_view text);

class Disk {
 public:
  // The drive map is copied. The current drive starts as the lowest mapped
  // letter (C: when there is one), every current directory as its root.
  explicit Disk(DriveMap drives);
  ~Disk();
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  // The hook is called for "drive not ready" and "write protected"; without
  // one, those errors fail the operation.
  void set_critical_error_hook(CriticalErrorHook hook);

  // --- drives and directories ---
  int current_drive() const;  // 0 = A:
  // DOS 0Eh: false when the letter is not mapped.
  bool select_drive(int drive);
  // DOS 47h: the current directory of a drive (0 = current, 1 = A:) without
  // drive and leading backslash ("" at the root).
  DosResult<std::string> current_directory(int drive = 0) const;
  // "C:\TQMENU" style: drive, colon, backslash and the current directory.
  std::string current_path() const;
  DosError change_directory(std::string_view path);
  DosError make_directory(std::string_view path);
  DosError remove_directory(std::string_view path);

  // --- files ---
  // Handles are small integers from 5 up, as DOS gives out.
  DosResult<int> open(std::string_view path, OpenMode mode, FileMode file_mode);
  // Creates or truncates for writing. An existing file is replaced
  // atomically: the new text goes beside it and takes its place on close,
  // so an interrupted or failed rewrite leaves the old file whole.
  DosResult<int> create(std::string_view path, FileMode file_mode);
  DosResult<size_t> read(int handle, std::span<uint8_t> into);
  DosResult<size_t> write(int handle, std::span<const uint8_t> bytes);
  DosResult<int64_t> seek(int handle, int64_t offset, SeekFrom from);
  DosError close(int handle);
  DosError remove(std::string_view path);
  // Fails with file_exists (access_denied on DOS) when the target exists.
  DosError rename(std::string_view from, std::string_view to);
  bool exists(std::string_view path);

  // Whole-file helpers over the handle calls.
  DosResult<std::string> read_file(std::string_view path, FileMode file_mode);
  DosError write_file(std::string_view path, std::string_view bytes, FileMode file_mode);

  // --- directory search (DOS 4Eh/4Fh) ---
  // `spec` is a path whose last part is an 8.3 mask (*.*, *.EXE, A?C.*).
  // Normal files are always returned; hidden, system and directory entries
  // only when their bit is in `attributes`. Host dot-files count as hidden.
  DosError find_first(std::string_view spec, uint8_t attributes, FindState& state);
  DosError find_next(FindState& state);

  // --- the host behind the DOS names, for program loading ---
  // The host path an existing DOS path names, or nothing.
  std::optional<std::string> host_path(std::string_view dos_path);
  // The DOS path of a host path that lies on a mapped drive, or nothing.
  std::optional<std::string> dos_path_of(std::string_view host_path) const;
  // The full DOS path of a path relative to the current drive and directory
  // ("tqm.dat" -> "C:\TQMENU\TQM.DAT"), without touching the host.
  std::optional<std::string> full_dos_path(std::string_view path) const;

  const DriveMap& drives() const;

  // Per-drive current directories as one text ("C:\TQMENU;D:\"), to hand a
  // child program the same view; and taking such a text back.
  std::string current_directories_text() const;
  void restore_current_directories(std::string_view text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tq::platform
