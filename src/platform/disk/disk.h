// The DOS view of the host: drive letters over host folders, DOS paths,
// file handles in text or binary mode, directory search, and the
// critical-error hook.
//
// Paths are DOS paths as the programs write them ("C:\WP51\WP.EXE",
// "tqm.dat", "..\X", "\tqsys.bat"); they resolve case-insensitively onto host
// names. New files and folders get upper-case names. Search results are 8.3
// names in upper case; a host name that does not fit 8.3 has a short alias
// that resolves back to it and, once shown, keeps naming it in every later
// process for as long as it exists. A path names what a search shows: its
// parts are matched against those 8.3 names (and an alias once shown for an
// entry that now shows its plain name still finds it).
//
// Bad paths fail, never crash: a path DOS could not hold (a part that is not
// 8.3, a directory part over 64 characters) with path_not_found, a drive
// letter that is not mapped with invalid_drive.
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

#include "platform/disk/short_names.h"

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
  not_same_device = 17,  // a rename from one drive to another
  no_more_files = 18,
  write_protected = 19,
  not_ready = 21,
  write_fault = 29,
  read_fault = 30,
  file_exists = 80,
};

// The error in a few words for a line to the user ("write protected"); at
// most 22 characters, so that a message box holds it after a file's name.
std::string_view dos_error_text(DosError e);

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
  // A file the host lets the user run (its execute bit), whatever its name:
  // told by a full search and by FindDetail::programs.
  bool host_executable = false;
};

// What a directory search finds out about each entry besides its name.
enum class FindDetail {
  full,  // attributes, size, time and date, as DOS gives them
  // The directory and hidden bits (a file has the archive bit), without a
  // look at each entry: no read-only bit, and size, time and date 0. For a
  // caller that needs no more, as a big folder's entries are then not
  // looked at one by one.
  kinds,
  // As kinds, and whether each file is a host executable: every file is
  // looked at, directories the folder's read names are not.
  programs,
};

// The state of one directory search between find_first and find_next (DOS
// keeps it in the DTA). Owned by the caller. Every match is taken when the
// search began, in 15 bytes each (and 8 more for a full search's size and
// time), so that a search of a big folder costs little; after a successful
// find_first or find_next the entry just found is found().
class FindState {
 public:
  const DirEntry& found() const { return found_; }

  // One match as the search keeps it, and its size and time (the disk's own).
  struct Match {
    ShortName name;
    uint8_t attributes = 0;
    bool host_executable = false;
  };
  struct Times {
    uint32_t size = 0;
    uint16_t dos_time = 0, dos_date = 0;
  };

 private:
  friend class Disk;
  std::vector<Match> matches_;
  std::vector<Times> times_;  // at the matches' index; empty but for a full search
  size_t next_ = 0;
  DirEntry found_;
};

template <typename T>
struct DosResult {
  T value{};
  DosError error = DosError::none;
  explicit operator bool() const { return error == DosError::none; }
};

// The files that pass a choice from one program to the next: the menu's
// TQSYS.BAT, which the loader batch runs, and the browser's TQDOS.INF, which
// setup reads. Each session of tqm keeps its own (Disk::keep_hand_offs_in).
inline constexpr std::string_view kHandOffNames[] = {"TQSYS.BAT", "TQDOS.INF"};

// Drive letter to host folder. Letters A..Z.
using DriveMap = std::map<char, std::string>;

// TQ_DRIVES text ("C=/abs/path;D=/abs/path", letters in any case) to a map;
// entries that are not a letter, '=' and an absolute path are skipped. A
// later entry for the same letter wins. The host is not looked at (see
// drive_setting.h for the checked reading).
DriveMap parse_drive_map(std::string_view text);
// The letters the same text confines to their folders ("C!=/abs"), in order.
std::string parse_confined_drives(std::string_view text);
// The mark after a drive's letter that confines it to its folder.
inline constexpr char kConfinedMark = '!';

// The map with no setting: C: is <data>/tqmenu/C, <data> being
// `xdg_data_home` when that is an absolute path, else `home`/.local/share,
// and D: is the host's root. The folder of C: is made when missing. Empty
// when neither gives a place for C:.
DriveMap default_drive_map(const char* xdg_data_home, const char* home);

// The map in force: TQ_DRIVES when it is set and not empty, else the drive
// map file, else default_drive_map over XDG_DATA_HOME and HOME (see
// drive_setting.h).
DriveMap drive_map_from_environment();

// Whether a DOS path, wherever it lies, names one of the files that pass a
// choice from one program to the next (TQSYS.BAT, TQDOS.INF): the command
// interpreter tells the menu's hand-off batch by it.
bool is_hand_off_file(std::string_view dos_path);

class HostFs;

class Disk {
 public:
  // The drive map is copied. The current drive starts as the lowest mapped
  // letter (C: when there is one), every current directory as its root.
  explicit Disk(DriveMap drives);
  // As above, over a given host file system (tests pass one that fails on
  // purpose; shared so that a test can keep steering it), keeping the
  // aliases shown in the tables of `alias_folder` (read and written through
  // `host` too): by default the user's state directory (see alias_store.h),
  // "" for this disk's life only.
  Disk(DriveMap drives, std::shared_ptr<HostFs> host,
       std::optional<std::string> alias_folder = std::nullopt);
  // Files still open are closed (and rewrites kept), as DOS closes a
  // program's files at its end.
  ~Disk();
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  // The hook is called for "drive not ready" (the drive's host folder is
  // missing) and "write protected" (the host folder or file system refuses
  // writing), inside the failing call; "retry" repeats the operation from
  // the start. Without a hook, or on "fail", the call returns not_ready or
  // write_protected. The hook may not call the disk.
  void set_critical_error_hook(CriticalErrorHook hook);
  // The hook in place, so that a program can put its caller's back at its
  // end, as DOS does for the critical-error vector.
  const CriticalErrorHook& critical_error_hook() const;

  // Keeps the listings of folders on local file systems for as long as
  // nothing changes in them, also just after a change, by watching them
  // (inotify). For a process that lives through many programs (the
  // interpreter of a session): the end of a process that watched waits
  // some milliseconds for the kernel, too long for a program that starts
  // anew at every hand-off, which keeps the folder-time rule alone.
  void watch_folders();

  // Every call that writes on the drive (a letter) fails with
  // write_protected, through the hook, as on a diskette with its tab open;
  // reading goes on as before.
  void write_protect(char letter);
  // The write-protected letters, as TQ_WRITE_PROTECTED text ("A").
  const std::string& write_protected() const;

  // The hand-off files of this session live in `folder`, a host folder
  // private to it: from now on TQSYS.BAT and TQDOS.INF in any folder of any
  // drive name the one file of that name there (the folders on the way must
  // still exist), and files of those names in the drives' own folders are
  // hidden, as they belong to other sessions or to programs run outside
  // one. An empty `folder` is a session folder that cannot be trusted:
  // every hand-off path fails with access_denied. Without a call, the
  // hand-off files are ordinary files where their paths lead.
  void keep_hand_offs_in(std::string folder);

  // Every path on the drive (a letter) must lead to a place inside its
  // folder once the host's symbolic links are followed: one through a link
  // that leads outside is refused with access_denied, for reading and
  // writing alike, and names no host path. Other drives follow their links
  // wherever they lead.
  void confine(char letter);
  // The confined letters, in order ("C").
  const std::string& confined() const;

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
  // Handles are small integers from 5 up, as DOS gives out. Opening a
  // read-only file for writing gives access_denied.
  DosResult<int> open(std::string_view path, OpenMode mode, FileMode file_mode);
  // Creates or truncates, open for reading and writing. The file is
  // written beside its place under a hidden temporary name and takes its
  // place on close (flushed first), so an interrupted or failed rewrite
  // leaves the old file whole; until then opens and searches still see the
  // old file (or none). A write that fails marks the handle, and its close
  // discards the new text and returns the error. A read-only file or a
  // folder of that name gives access_denied.
  DosResult<int> create(std::string_view path, FileMode file_mode);
  // Fewer bytes than asked only at the end of the file (in text mode, at a
  // 1Ah byte as well); 0 at the end.
  DosResult<size_t> read(int handle, std::span<uint8_t> into);
  // All bytes or an error: write_fault when the host device is full or
  // fails, write_protected (after the hook) when it refuses writing. The
  // count is of the caller's bytes, before text mode adds CRs.
  DosResult<size_t> write(int handle, std::span<const uint8_t> bytes);
  // The new position in the file's bytes (text mode counts the CRs).
  DosResult<int64_t> seek(int handle, int64_t offset, SeekFrom from);
  // DOS's write of no bytes: the file ends at the handle's position, cut
  // there or grown to it with zero bytes.
  DosError end_at_position(int handle);
  DosError close(int handle);
  DosError remove(std::string_view path);
  // Fails with file_exists (access_denied on DOS) when the target exists,
  // and with not_same_device across drives. The new name is upper case.
  DosError rename(std::string_view from, std::string_view to);
  // Whether a file or folder of that name is there.
  bool exists(std::string_view path);

  // Whole-file helpers over the handle calls. A reader takes no more than
  // its format can use: at most `max_bytes` bytes are read.
  DosResult<std::string> read_file(std::string_view path, FileMode file_mode,
                                   size_t max_bytes = kWholeFileLimit);
  // The first `max_lines` lines of a text file, each cut to at most
  // `max_line_bytes` bytes before its line end: what a reader of lines can
  // use of a file of any size. No more than `max_bytes` of the file are
  // looked at, so a file without line ends is not read to its end: the
  // text there ends as the file would.
  DosResult<std::string> read_lines(std::string_view path, FileMode file_mode, size_t max_lines,
                                    size_t max_line_bytes, size_t max_bytes = kWholeFileLimit);
  // More than any file of the system holds.
  static constexpr size_t kWholeFileLimit = 1 << 20;
  DosError write_file(std::string_view path, std::string_view bytes, FileMode file_mode);

  // --- locks between our processes ---
  // Waits until this process alone holds the lock of a folder (a DOS path
  // of a directory, "." for the current one) and gives the lock's number;
  // unlock_folder, or the disk's end, lets the next one in. For a
  // read-change-write of files in the folder that another of our programs
  // (a second setup) may change at the same time; programs that take no
  // lock are not kept out. Nothing is made in the folder, so a read-only
  // folder can be locked too.
  DosResult<int> lock_folder(std::string_view path);
  void unlock_folder(int lock);

  // --- directory search (DOS 4Eh/4Fh) ---
  // `spec` is a path whose last part is an 8.3 mask (*.*, *.EXE, A?C.*).
  // Normal files are always returned; hidden, system and directory entries
  // only when their bit is in `attributes`. Host dot-files count as hidden.
  // In a subdirectory "." and ".." come first (with the directory bit and a
  // mask that takes them); the rest follow in host-name order. Nothing
  // found: no_more_files, as find_next at the end. With FindDetail::kinds
  // the entries hold what the folder's read tells (see there).
  DosError find_first(std::string_view spec, uint8_t attributes, FindState& state,
                      FindDetail detail = FindDetail::full);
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
  // The bytes free on a drive (0 = current, 1 = A:), as DIR shows them.
  DosResult<uint64_t> free_bytes(int drive = 0) const;

  // Per-drive current directories as one text ("C:\TQMENU;D:\"), to hand a
  // child program the same view; and taking such a text back.
  std::string current_directories_text() const;
  void restore_current_directories(std::string_view text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tq::platform
