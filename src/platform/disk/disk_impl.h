// The disk's state and the helpers its parts share: resolving a DOS path
// onto the host, one folder's listing, the critical-error retry, the open
// files. Private to the disk's .cpp files.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/alias_store.h"
#include "platform/disk/disk.h"
#include "platform/disk/dos_path.h"
#include "platform/disk/folder_listing.h"
#include "platform/disk/host_dir.h"

namespace tq::platform {

// Temporary files of rewrites start with this; listings leave them out, so a
// rewrite in progress neither shows nor moves anyone's alias.
inline constexpr std::string_view kTempPrefix = ".tqtmp.";

// Where a resolved DOS path lands.
struct Location {
  std::string folder;                     // host folder holding the last part (a root: the root)
  std::shared_ptr<FolderListing> listing;  // that folder's entries; none for a root
  std::string name;             // the last part, DOS upper case; "" for a root
  std::optional<size_t> entry;  // the last part's index in `listing`, when it exists
  DirectoryParts dos_parts;     // the short names of the parts found on the way

  bool is_root() const { return name.empty(); }
  // The existing entry's host path, or where a new entry of `name` goes
  // (upper case, as DOS stores it), or the root folder.
  std::string host_path() const;
};

struct OpenFile {
  int fd = -1;
  OpenMode mode = OpenMode::read;
  FileMode file_mode = FileMode::binary;
  int drive = 0;
  // A create: the file is written at temp_path and takes final_path's place
  // on close.
  std::string temp_path, final_path;
  std::string folder;                   // the host folder of both
  // The mode the file gets at the close: the replaced file's, kept across
  // the rewrite, or a new file's (a program's with its execute bits).
  std::optional<uint32_t> permissions;
  DosError failure = DosError::none;    // a write failed: close discards the new text
  bool durable = true;                  // on the storage device before it takes its place
  // Text-mode reading: bytes taken from the host and not yet handed out.
  std::vector<uint8_t> ahead;
  size_t ahead_at = 0;
  bool end_mark = false;  // a 1Ah was reached

  bool rewrites() const { return !temp_path.empty(); }
};

// A host error as DOS reports it for a call that writes: a refusal to write
// is write_protected (and reaches the hook), a full device write_fault.
DosError write_error_of(HostError e, DosError otherwise);

struct Disk::Impl {
  DriveMap drives;
  std::shared_ptr<HostFs> host;
  CriticalErrorHook hook;
  int drive = 2;  // 0 = A:
  CurrentDirectories current;
  std::map<int, OpenFile> files;  // by handle
  std::map<int, int> folder_locks;  // lock number -> the host descriptor holding it
  uint64_t temp_serial = 0;
  std::string write_protected;  // drive letters that refuse every write
  std::string confined;         // drive letters whose links stay inside their folder
  std::set<std::string> swept;  // host folders cleared of dead writers' temporary files
  mutable FolderCache listings;
  std::unique_ptr<AliasStore> aliases;  // over *host
  // Set by keep_hand_offs_in: the session's folder of hand-off files ("":
  // refused).
  std::optional<std::string> hand_off_folder;

  DosResult<DosPath> resolve(std::string_view text, PathTarget target) const;

  // Runs `op`; while it fails with not_ready or write_protected and the hook
  // says retry, runs it again.
  template <typename Op>
  DosError with_retry(int drive_number, bool writing, Op&& op);
  bool ask_retry(DosError error, int drive_number, bool writing) const;

  // The host folder of a drive: invalid_drive when not mapped, not_ready when
  // the folder is missing.
  DosError drive_root(int drive_number, std::string& root) const;
  // The entries without those a listing leaves out: rewrites in progress
  // and, outside the session's folder, its hand-off files.
  HostEntries without_hidden(const std::string& folder, HostEntries entries) const;
  // The folder's listing, kept from before while the folder is unchanged.
  DosError list_folder(const std::string& folder, std::shared_ptr<FolderListing>& out) const;
  // The entry a DOS name (upper case) names, and an entry's short name; both
  // build the alias table only when a plain name cannot answer.
  std::optional<size_t> find_entry(FolderListing& listing, std::string_view dos_name) const;
  std::string_view short_name_of(FolderListing& listing, size_t k) const;
  void build_short_names(FolderListing& listing) const;
  // A name that is its own plain short name, found as the host spells it:
  // a listing of that one entry, made without reading the folder (its
  // other entries cannot take the name: their spellings sort after it).
  // Null when the name is no such name or the host has no such entry.
  std::shared_ptr<FolderListing> exact_entry(const std::string& folder,
                                             std::string_view dos_name) const;
  // Walks the path's folders on the host and finds its last part. Fails with
  // path_not_found when a folder on the way is missing, and on a confined
  // drive with access_denied when the place lies outside the drive's folder.
  DosError locate(const DosPath& path, Location& out) const;
  DosError walk(const DosPath& path, Location& out) const;
  DosError stays_inside(int drive_number, const Location& at) const;
  // A last part that is a hand-off file of the session: `out` is moved to
  // the session's folder (see keep_hand_offs_in).
  DosError locate_hand_off(Location& out) const;
  // Whether a host entry of `folder` is a hand-off file that a session
  // does not show.
  bool hides(const std::string& folder, std::string_view host_name) const;
  // Locates `path` and runs `op(Location&)` there, both again while
  // with_retry asks; a failed look-up is the result and `op` is not run.
  template <typename Op>
  DosError with_location(const DosPath& path, bool writing, Op&& op);
  // The DOS path of `target`, a host path at or under the drive's `root`
  // (both normalized alike), when every part on the way has a short name.
  std::optional<std::string> dos_path_under(int drive_number, const std::string& root,
                                            const std::string& target) const;
  // none, or write_protected when the folder's permissions refuse writing.
  DosError check_folder_writable(const std::string& folder) const;

  // --- files ---
  // Removes, once in this disk's life for each folder, the temporary files
  // of rewrites whose process has ended without finishing them (a crash
  // between write and rename), when they have not been written to for a
  // while.
  void sweep_temporaries(const std::string& folder);
  OpenFile* file(int handle);
  // The lowest free handle, or -1 when all are taken.
  int free_handle() const;
  // Closes the host file; a rewrite takes its place or is discarded.
  DosError finish_file(OpenFile& f);
  DosResult<size_t> read_text(OpenFile& f, std::span<uint8_t> into);
  DosError drop_read_ahead(OpenFile& f);
  DosError write_bytes(OpenFile& f, std::span<const uint8_t> bytes);
};

template <typename Op>
DosError Disk::Impl::with_retry(int drive_number, bool writing, Op&& op) {
  const bool refused =
      writing && write_protected.find(static_cast<char>('A' + drive_number)) != std::string::npos;
  for (;;) {
    const DosError error = refused ? DosError::write_protected : op();
    if (!ask_retry(error, drive_number, writing)) return error;
  }
}

template <typename Op>
DosError Disk::Impl::with_location(const DosPath& path, bool writing, Op&& op) {
  return with_retry(path.drive, writing, [&] {
    Location at;
    if (const DosError e = locate(path, at); e != DosError::none) return e;
    return op(at);
  });
}

}  // namespace tq::platform
