// The host's file system as the disk uses it: folders, entries and file
// descriptors by host path. The only code of the disk that touches POSIX.
//
// Every call reports a HostError instead of setting errno. Tests derive from
// HostFs and override a call to inject a fault (a full disk, a read-only
// file system) that a temporary folder cannot produce on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/name_block.h"

namespace tq::platform {

enum class HostError {
  none,
  not_found,      // ENOENT
  not_directory,  // ENOTDIR
  exists,         // EEXIST
  not_empty,      // ENOTEMPTY
  access_denied,  // EACCES, EPERM
  read_only,      // EROFS
  no_space,       // ENOSPC, EDQUOT
  is_directory,   // EISDIR
  not_a_file,     // a device or a FIFO where a file was to be opened
  link_loop,      // ELOOP: symbolic links that lead round in a circle
  too_large,      // EFBIG, EOVERFLOW, or more than the reader takes
  other           // anything else (EIO, EINVAL, ...)
};

// The reason in a few words for a line to the user ("permission denied").
const char* host_error_text(HostError e);

struct HostStat {
  bool is_directory = false;
  // The write bit of the class (owner, group, others) that applies to this
  // process. Privileges that override the bits are not counted: the DOS view
  // shows what the bits say.
  bool writable = false;
  // A regular file whose execute bit of that class is set: one the user may
  // run as a host program.
  bool executable = false;
  uint64_t size = 0;
  uint32_t permissions = 0;             // the mode's permission bits
  uint16_t dos_time = 0, dos_date = 0;  // last modification, local time, DOS packed
  // Which file or folder this is, and when it last changed: a folder whose
  // three agree with an earlier look has the same names in it.
  uint64_t device = 0, inode = 0;
  int64_t modified_ns = 0;  // since the epoch
};

// What a folder's read says an entry is, before anyone looks at it: a link
// (which a stat follows) or a file system that does not say is unknown.
enum class EntryKind : uint8_t { unknown, directory, other };

// A folder's entries as its read gave them: the names, and each one's kind at
// its index.
struct HostEntries {
  NameBlock names;
  std::vector<EntryKind> kinds;

  void add(std::string_view name, EntryKind kind) {
    names.add(name);
    kinds.push_back(kind);
  }
  size_t size() const { return names.size(); }
};

enum class HostOpen { read, write, read_write };
enum class HostSeek { start, current, end };

class HostFs {
 public:
  HostFs() = default;
  virtual ~HostFs();
  HostFs(const HostFs&) = delete;
  HostFs& operator=(const HostFs&) = delete;

  // The entries of a folder, without "." and "..", in no particular order.
  virtual HostError list(const std::string& folder, HostEntries& entries);
  // Follows symbolic links.
  virtual HostError stat(const std::string& path, HostStat& out);
  // stat() of each of `names` in `folder`, at the same index in `out` and
  // `errors`. One call for many of a folder's entries, so that a big folder
  // is looked at in parallel. The DOS date and time (a look-up of the local
  // time zone's rules each) are left at 0 unless `dos_times`.
  virtual void stat_entries(const std::string& folder, std::span<const std::string_view> names,
                            std::vector<HostStat>& out, std::vector<HostError>& errors,
                            bool dos_times = true);
  virtual HostError make_directory(const std::string& path);
  // Makes every missing folder on the way.
  virtual HostError make_directories(const std::string& path);
  virtual HostError remove_file(const std::string& path);
  virtual HostError remove_directory(const std::string& path);
  // With `replace` false, fails with `exists` when `to` is there, atomically.
  virtual HostError rename(const std::string& from, const std::string& to, bool replace);
  // As rename with `replace`, for a file that is read back at once and never
  // kept: where the file system can, the two change places in one step and
  // the old one is removed, which spares the flush of the new file's data
  // that replacing by rename makes ext4 wait for.
  virtual HostError replace_transient(const std::string& from, const std::string& to);

  // Opens a regular file only: a device or a FIFO is not_a_file, found out
  // without blocking.
  virtual HostError open(const std::string& path, HostOpen how, int& fd);
  // A new file that must not exist yet; `permissions` are reduced by the umask.
  virtual HostError create_new(const std::string& path, uint32_t permissions, int& fd);
  virtual HostError read(int fd, std::span<uint8_t> into, size_t& got);
  // Writes all of `bytes` or fails; `written` says how many went out either way.
  virtual HostError write(int fd, std::span<const uint8_t> bytes, size_t& written);
  virtual HostError seek(int fd, int64_t offset, HostSeek from, int64_t& position);
  virtual HostError set_permissions(int fd, uint32_t permissions);
  // Cuts the file to `size` bytes, or grows it with zero bytes.
  virtual HostError set_size(int fd, int64_t size);
  // Flushes the file's data to the device.
  virtual HostError sync(int fd);
  // The bytes free for this user on the file system that holds `path`.
  virtual HostError free_space(const std::string& path, uint64_t& bytes);
  // Flushes a folder's entries, so a rename in it lasts.
  virtual HostError sync_folder(const std::string& folder);
  virtual HostError close(int fd);
  // The whole of a small file, through open, read and close (so that a
  // failing host fails it too); nothing when any of them fails, or when the
  // file holds more than `max_bytes` (too_large).
  HostError read_whole(const std::string& path, std::string& bytes, size_t max_bytes = SIZE_MAX);
  // Opens (making it when missing) the file at `path` and waits until this
  // process alone holds its lock; closing `fd` lets it go. Between processes
  // of ours, the lock keeps a read-change-write of a shared file whole.
  virtual HostError lock(const std::string& path, int& fd);
  // As lock, on a folder itself: nothing is made in it.
  virtual HostError lock_folder(const std::string& folder, int& fd);

  // --- watching folders (host_watch.cpp) ---
  // Watches start only once allowed: see Disk::watch_folders.
  void allow_watches() { watches_allowed_ = true; }
  // Starts a watch that hears of every later change to the names in
  // `folder` and to its entries' modes (and of the folder's own move or
  // removal): its number, the
  // same for every watch on one folder. -1 where a change could come unheard
  // (a network or FUSE file system, no watches left): there only the
  // folder's times tell.
  virtual int watch_folder(const std::string& folder);
  // The watches that heard of a change since the last call, in `changed`;
  // `all` when changes may have been missed, so that every watch counts as
  // having heard one.
  virtual void watch_changes(std::vector<int>& changed, bool& all);
  // Ends every watch; their numbers may come back for other folders.
  virtual void end_watches();

  // The absolute path with "." and ".." and doubled or trailing slashes
  // taken out, on the text alone.
  virtual std::string lexical(const std::string& path) const;
  // As lexical, with symbolic links resolved as well, as far as the path
  // exists.
  virtual std::string canonical(const std::string& path) const;
  // A number that differs between processes, to name temporary files.
  virtual uint64_t process_id() const;
  // Whether a process of that number runs on this machine (also one of
  // another user's).
  virtual bool process_runs(uint64_t pid) const;
  // The permission bits the process's umask takes from every new file, as
  // it was at the first call (our programs never change it).
  virtual uint32_t umask_bits() const;
  // The wall clock in nanoseconds since the epoch, as file times count.
  virtual int64_t now_ns() const;

 private:
  mutable std::optional<uint32_t> umask_bits_;
  bool watches_allowed_ = false;
  std::vector<int> watches_;  // started and not yet ended
  int watch_fd_ = -1;      // the watches' queue, made at the first watch
  int64_t watch_pid_ = 0;  // the process that made it: a forked child makes its own
};

// "a" + "/" + "b", without doubling the slash after the root "/".
std::string join_host_path(const std::string& folder, const std::string& name);

}  // namespace tq::platform
