// Folders and names: change, make and remove directories; delete, rename
// and look for files.
#include "platform/disk/disk_impl.h"
#include "platform/disk/short_names.h"

namespace tq::platform {
namespace {

// The entry named by `at`, or none of the kinds asked for.
bool stat_entry(HostFs& host, const Location& at, HostStat& st) {
  // An unset entry ends the test before host_path() is asked for, and a failed stat counts as
  // missing too. A root has no entry, so callers that accept one test is_root() first.
  return at.entry && host.stat(at.host_path(), st) == HostError::none;
}

}  // namespace

// The drive's current directory changes only after the folder is found on the host, so any failure
// leaves the old one in place.
DosError Disk::change_directory(std::string_view path) {
  const auto resolved = impl_->resolve(path, PathTarget::directory);
  if (!resolved) return resolved.error;
  // Passing false for writing lets a write-protected drive still be entered.
  return impl_->with_location(resolved.value, false, [&](Location& at) {
    if (!at.is_root()) {
      HostStat st;
      if (!stat_entry(*impl_->host, at, st) || !st.is_directory) return DosError::path_not_found;
    }
    // Kept in DOS names: the alias, not the host spelling, is what DOS shows.
    impl_->current[resolved.value.drive] = at.dos_parts;
    return DosError::none;
  });
}

DosError Disk::make_directory(std::string_view path) {
  const auto resolved = impl_->resolve(path, PathTarget::directory);
  if (!resolved) return resolved.error;
  return impl_->with_location(resolved.value, true, [&](Location& at) {
    // Any existing entry blocks the new folder, whether it is a file or a folder.
    if (at.is_root() || at.entry) return DosError::access_denied;
    // The parent's permissions are tested first because a refusal comes back as write_protected,
    // which lets with_retry put it to the critical-error hook.
    if (const DosError e = impl_->check_folder_writable(at.folder); e != DosError::none) return e;
    const HostError e = impl_->host->make_directory(at.host_path());
    // The name was free at the look-up, so exists here means something took it in between; the
    // answer is the same as for an entry found above.
    return e == HostError::exists ? DosError::access_denied
                                  : write_error_of(e, DosError::access_denied);
  });
}

DosError Disk::remove_directory(std::string_view path) {
  const auto resolved = impl_->resolve(path, PathTarget::directory);
  if (!resolved) return resolved.error;
  return impl_->with_location(resolved.value, true, [&](Location& at) {
    if (at.is_root()) return DosError::access_denied;
    HostStat st;
    if (!stat_entry(*impl_->host, at, st) || !st.is_directory) return DosError::path_not_found;
    // DOS refuses to remove a drive's current directory.
    if (impl_->current[resolved.value.drive] == at.dos_parts) return DosError::access_denied;
    if (const DosError e = impl_->check_folder_writable(at.folder); e != DosError::none) return e;
    const HostError e = impl_->host->remove_directory(at.host_path());
    // Emptiness is not tested beforehand: the host's own refusal is the test, which leaves no gap
    // between checking and removing.
    return e == HostError::not_empty ? DosError::access_denied
                                     : write_error_of(e, DosError::access_denied);
  });
}

DosError Disk::remove(std::string_view path) {
  const auto resolved = impl_->resolve(path, PathTarget::file);
  if (!resolved) return resolved.error;
  return impl_->with_location(resolved.value, true, [&](Location& at) {
    HostStat st;
    if (!stat_entry(*impl_->host, at, st)) return DosError::file_not_found;
    // The file's own write permission has to be tested here, since a POSIX delete depends on the
    // folder's permissions.
    if (st.is_directory || !st.writable) return DosError::access_denied;
    if (const DosError e = impl_->check_folder_writable(at.folder); e != DosError::none) return e;
    const HostError e = impl_->host->remove_file(at.host_path());
    return e == HostError::not_found ? DosError::file_not_found
                                     : write_error_of(e, DosError::access_denied);
  });
}

// Two places are needed at once, so this calls with_retry and locate directly instead of
// with_location. A retry looks both names up again.
DosError Disk::rename(std::string_view from, std::string_view to) {
  const auto source = impl_->resolve(from, PathTarget::file);
  if (!source) return source.error;
  const auto target = impl_->resolve(to, PathTarget::file);
  if (!target) return target.error;
  if (source.value.drive != target.value.drive) return DosError::not_same_device;
  return impl_->with_retry(source.value.drive, true, [&] {
    Location old_at, new_at;
    if (const DosError e = impl_->locate(source.value, old_at); e != DosError::none) return e;
    if (!old_at.entry) return DosError::file_not_found;
    if (const DosError e = impl_->locate(target.value, new_at); e != DosError::none) return e;
    // An existing target is never replaced, and renaming a file to its own name also ends here.
    if (new_at.entry) return DosError::file_exists;
    for (const auto* folder : {&old_at.folder, &new_at.folder})
      if (const DosError e = impl_->check_folder_writable(*folder); e != DosError::none) return e;
    // The false asks the host not to replace, unlike the true in finish_file, so a target that
    // appears after the look-up is reported as exists.
    const HostError e = impl_->host->rename(old_at.host_path(), new_at.host_path(), false);
    if (e == HostError::exists) return DosError::file_exists;
    return e == HostError::not_found ? DosError::file_not_found
                                     : write_error_of(e, DosError::access_denied);
  });
}

// The caller gets a lock number, not the host descriptor, and hands it to unlock_folder to let go.
DosResult<int> Disk::lock_folder(std::string_view path) {
  DosResult<int> out;
  const auto resolved = impl_->resolve(path, PathTarget::directory);
  if (!resolved) {
    out.error = resolved.error;
    return out;
  }
  int fd = -1;
  out.error = impl_->with_location(resolved.value, false, [&](Location& at) {
    if (!at.is_root()) {
      HostStat st;
      if (!stat_entry(*impl_->host, at, st) || !st.is_directory) return DosError::path_not_found;
    }
    return impl_->host->lock_folder(at.host_path(), fd) == HostError::none
               ? DosError::none
               : DosError::access_denied;
  });
  if (!out) return out;
  // One above the highest number held: 1 when there are none, 4 when 1 and 3 are held. A number
  // can come back once the highest is released.
  out.value = impl_->folder_locks.empty() ? 1 : impl_->folder_locks.rbegin()->first + 1;
  impl_->folder_locks[out.value] = fd;
  return out;
}

void Disk::unlock_folder(int lock) {
  const auto it = impl_->folder_locks.find(lock);
  // An unknown or already released number is ignored.
  if (it == impl_->folder_locks.end()) return;
  // The descriptor holds the lock, so closing it is what releases the folder.
  impl_->host->close(it->second);
  impl_->folder_locks.erase(it);
}

bool Disk::exists(std::string_view path) {
  const auto resolved = impl_->resolve(path, PathTarget::file);
  if (!resolved) return false;
  bool found = false;
  // The result is dropped on purpose of the bool answer: a failed look-up never runs the lambda,
  // so found stays false. A folder of that name counts as found.
  impl_->with_location(resolved.value, false, [&](Location& at) {
    found = at.entry.has_value();
    return DosError::none;
  });
  return found;
}

}  // namespace tq::platform
