// File handles: open, create (an atomic rewrite), read and write in text or
// binary mode, seek, close.
#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "platform/disk/abandoned_files.h"
#include "platform/disk/disk_impl.h"
#include "platform/disk/disk_text_mode.h"

namespace tq::platform {
namespace {

constexpr int kFirstHandle = 5;  // 0..4 are DOS's standard devices
constexpr int kHandleCount = 64;
constexpr size_t kReadAhead = 4096;
constexpr uint32_t kNewFilePermissions = 0666;  // reduced by the umask
constexpr uint32_t kReadBits = 0444;
constexpr uint32_t kReadToExecute = 2;  // r (4) over x (1) in each class
// What makes a file a program on DOS is its extension; on the host it runs
// only with its execute bits.
constexpr std::string_view kProgramExtensions[] = {"EXE", "COM"};
// The menu's passwords: its owner's alone, wherever a copy is made.
constexpr std::string_view kOwnerOnlyNames[] = {"TQPASS.DAT"};
constexpr uint32_t kOwnerOnlyPermissions = 0600;
constexpr int kTempNameTries = 100;

HostOpen host_open_of(OpenMode mode) {
  switch (mode) {
    case OpenMode::read:
      return HostOpen::read;
    case OpenMode::write:
      return HostOpen::write;
    case OpenMode::read_write:
      break;
  }
  return HostOpen::read_write;
}

HostSeek host_seek_of(SeekFrom from) {
  switch (from) {
    case SeekFrom::start:
      return HostSeek::start;
    case SeekFrom::current:
      return HostSeek::current;
    case SeekFrom::end:
      break;
  }
  return HostSeek::end;
}

std::string parent_folder(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

bool is_one_of(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_program_name(std::string_view dos_name) {
  const auto dot = dos_name.rfind('.');
  return dot != std::string_view::npos && is_one_of(kProgramExtensions, dos_name.substr(dot + 1));
}

// The mode a created file gets: `old`, the mode of the file it replaces (or
// nothing for a new one), with the execute bit beside each read bit for a
// program, as far as the umask lets a new file have it. A password file is
// its owner's alone even when the copy it replaces was open to others.
uint32_t created_permissions(std::string_view dos_name, std::optional<uint32_t> old,
                             uint32_t umask_bits) {
  if (is_one_of(kOwnerOnlyNames, dos_name)) return kOwnerOnlyPermissions;
  uint32_t mode = old.value_or(kNewFilePermissions & ~umask_bits);
  if (is_program_name(dos_name)) mode |= ((mode & kReadBits) >> kReadToExecute) & ~umask_bits;
  return mode;
}

template <typename T>
DosResult<T> failed(DosError error) {
  DosResult<T> out;
  out.error = error;
  return out;
}

}  // namespace

void Disk::Impl::sweep_temporaries(const std::string& folder) {
  if (swept.insert(folder).second) remove_abandoned_temporaries(*host, folder, kTempPrefix);
}

bool is_hand_off_file(std::string_view dos_path) {
  const auto cut = dos_path.find_last_of("\\:");
  const auto name = cut == std::string_view::npos ? dos_path : dos_path.substr(cut + 1);
  return is_one_of(kHandOffNames, dos_upper(name));
}

OpenFile* Disk::Impl::file(int handle) {
  const auto it = files.find(handle);
  return it == files.end() ? nullptr : &it->second;
}

int Disk::Impl::free_handle() const {
  for (int handle = kFirstHandle; handle < kFirstHandle + kHandleCount; ++handle)
    if (!files.count(handle)) return handle;
  return -1;
}

DosError Disk::Impl::finish_file(OpenFile& f) {
  if (!f.rewrites()) {
    // A file written in place may lose its last bytes at the close.
    const bool closed = host->close(f.fd) == HostError::none;
    return closed || f.mode == OpenMode::read ? DosError::none : DosError::write_fault;
  }
  DosError error = f.failure;
  if (error == DosError::none && f.permissions) host->set_permissions(f.fd, *f.permissions);
  if (error == DosError::none && f.durable && host->sync(f.fd) != HostError::none)
    error = DosError::write_fault;
  if (host->close(f.fd) != HostError::none && error == DosError::none)
    error = DosError::write_fault;
  if (error == DosError::none) {
    const HostError e = f.durable ? host->rename(f.temp_path, f.final_path, true)
                                  : host->replace_transient(f.temp_path, f.final_path);
    error = write_error_of(e, DosError::access_denied);
    if (error == DosError::none && f.durable) host->sync_folder(f.folder);
  }
  if (error != DosError::none) host->remove_file(f.temp_path);
  return error;
}

DosError Disk::Impl::drop_read_ahead(OpenFile& f) {
  const size_t unread = f.ahead.size() - f.ahead_at;
  f.ahead.clear();
  f.ahead_at = 0;
  if (unread == 0) return DosError::none;
  int64_t position = 0;
  const HostError e = host->seek(f.fd, -static_cast<int64_t>(unread), HostSeek::current, position);
  return e == HostError::none ? DosError::none : DosError::read_fault;
}

DosResult<size_t> Disk::Impl::read_text(OpenFile& f, std::span<uint8_t> into) {
  DosResult<size_t> out;
  bool host_ended = false;
  while (out.value < into.size() && !f.end_mark) {
    const auto step =
        decode_text(std::span(f.ahead).subspan(f.ahead_at), !host_ended, into.subspan(out.value));
    f.ahead_at += step.consumed;
    out.value += step.produced;
    f.end_mark = step.end_mark;
    if (f.end_mark || out.value == into.size() || host_ended) break;
    f.ahead.erase(f.ahead.begin(), f.ahead.begin() + static_cast<std::ptrdiff_t>(f.ahead_at));
    f.ahead_at = 0;
    const size_t kept = f.ahead.size();
    f.ahead.resize(kept + kReadAhead);
    size_t got = 0;
    const HostError e = host->read(f.fd, std::span(f.ahead).subspan(kept), got);
    f.ahead.resize(kept + got);
    if (e != HostError::none) return failed<size_t>(DosError::read_fault);
    host_ended = got == 0;
  }
  return out;
}

DosError Disk::Impl::write_bytes(OpenFile& f, std::span<const uint8_t> bytes) {
  size_t done = 0;
  return with_retry(f.drive, true, [&] {
    size_t written = 0;
    const HostError e = host->write(f.fd, bytes.subspan(done), written);
    done += written;
    return write_error_of(e, DosError::write_fault);
  });
}

DosResult<int> Disk::open(std::string_view path, OpenMode mode, FileMode file_mode) {
  const auto resolved = impl_->resolve(path, PathTarget::file);
  if (!resolved) return failed<int>(resolved.error);
  const bool writing = mode != OpenMode::read;
  DosResult<int> out;
  out.error = impl_->with_location(resolved.value, writing, [&](Location& at) {
    if (!at.entry) return DosError::file_not_found;
    HostStat st;
    const std::string host_path = at.host_path();
    if (impl_->host->stat(host_path, st) != HostError::none) return DosError::file_not_found;
    if (st.is_directory || (writing && !st.writable)) return DosError::access_denied;
    const int handle = impl_->free_handle();
    if (handle < 0) return DosError::too_many_open_files;
    OpenFile f;
    const HostError e = impl_->host->open(host_path, host_open_of(mode), f.fd);
    if (e == HostError::not_found) return DosError::file_not_found;
    if (e == HostError::not_a_file) return DosError::access_denied;
    if (e != HostError::none)
      return writing ? write_error_of(e, DosError::access_denied) : DosError::access_denied;
    f.mode = mode;
    f.file_mode = file_mode;
    f.drive = resolved.value.drive;
    impl_->files.emplace(handle, std::move(f));
    out.value = handle;
    return DosError::none;
  });
  return out;
}

DosResult<int> Disk::create(std::string_view path, FileMode file_mode) {
  const auto resolved = impl_->resolve(path, PathTarget::file);
  if (!resolved) return failed<int>(resolved.error);
  DosResult<int> out;
  out.error = impl_->with_location(resolved.value, true, [&](Location& at) {
    OpenFile f;
    f.final_path = at.host_path();
    f.folder = at.folder;
    std::optional<uint32_t> old_permissions;
    if (at.entry) {
      HostStat st;
      if (impl_->host->stat(f.final_path, st) == HostError::none) {
        if (st.is_directory || !st.writable) return DosError::access_denied;
        old_permissions = st.permissions;
        // Through a link, the file it names is rewritten and the link stays.
        f.final_path = impl_->host->canonical(f.final_path);
        f.folder = parent_folder(f.final_path);
      }
    }
    if (const DosError e = impl_->check_folder_writable(f.folder); e != DosError::none) return e;
    impl_->sweep_temporaries(f.folder);
    const int handle = impl_->free_handle();
    if (handle < 0) return DosError::too_many_open_files;
    HostError e = HostError::exists;
    for (int tries = 0; e == HostError::exists && tries < kTempNameTries; ++tries) {
      f.temp_path = join_host_path(f.folder, std::string(kTempPrefix) +
                                                 std::to_string(impl_->host->process_id()) + "." +
                                                 std::to_string(impl_->temp_serial++));
      e = impl_->host->create_new(f.temp_path, kOwnerOnlyPermissions, f.fd);
    }
    if (e != HostError::none) return write_error_of(e, DosError::access_denied);
    // Made for the owner alone and opened up at the close, so that nobody
    // reads a password file while it is being written.
    f.permissions = created_permissions(at.name, old_permissions, impl_->host->umask_bits());
    // The hand-off files, rewritten at every hand-off and read back at once,
    // are replaced as atomically as any, but not pushed to the storage
    // device first, a wait at every program start that guards nothing
    // (after a crash the next start writes them anew).
    f.durable = !is_one_of(kHandOffNames, at.name);
    f.mode = OpenMode::read_write;
    f.file_mode = file_mode;
    f.drive = resolved.value.drive;
    impl_->files.emplace(handle, std::move(f));
    out.value = handle;
    return DosError::none;
  });
  return out;
}

DosResult<size_t> Disk::read(int handle, std::span<uint8_t> into) {
  OpenFile* f = impl_->file(handle);
  if (!f) return failed<size_t>(DosError::invalid_handle);
  if (f->mode == OpenMode::write) return failed<size_t>(DosError::access_denied);
  if (f->file_mode == FileMode::text) return impl_->read_text(*f, into);
  DosResult<size_t> out;
  if (impl_->host->read(f->fd, into, out.value) != HostError::none)
    return failed<size_t>(DosError::read_fault);
  return out;
}

DosResult<size_t> Disk::write(int handle, std::span<const uint8_t> bytes) {
  OpenFile* f = impl_->file(handle);
  if (!f) return failed<size_t>(DosError::invalid_handle);
  if (f->mode == OpenMode::read) return failed<size_t>(DosError::access_denied);
  DosError e = impl_->drop_read_ahead(*f);
  if (e == DosError::none) {
    if (f->file_mode == FileMode::text) {
      std::vector<uint8_t> encoded;
      encode_text(bytes, encoded);
      e = impl_->write_bytes(*f, encoded);
    } else {
      e = impl_->write_bytes(*f, bytes);
    }
  }
  if (e != DosError::none) {
    if (f->failure == DosError::none) f->failure = e;
    return failed<size_t>(e);
  }
  DosResult<size_t> out;
  out.value = bytes.size();
  return out;
}

DosResult<int64_t> Disk::seek(int handle, int64_t offset, SeekFrom from) {
  OpenFile* f = impl_->file(handle);
  if (!f) return failed<int64_t>(DosError::invalid_handle);
  if (const DosError e = impl_->drop_read_ahead(*f); e != DosError::none) return failed<int64_t>(e);
  DosResult<int64_t> out;
  // A position before the start of the file is refused by the host.
  if (impl_->host->seek(f->fd, offset, host_seek_of(from), out.value) != HostError::none)
    return failed<int64_t>(DosError::access_denied);
  f->end_mark = false;
  return out;
}

DosError Disk::end_at_position(int handle) {
  OpenFile* f = impl_->file(handle);
  if (!f) return DosError::invalid_handle;
  if (f->mode == OpenMode::read) return DosError::access_denied;
  if (const DosError e = impl_->drop_read_ahead(*f); e != DosError::none) return e;
  int64_t at = 0;
  if (impl_->host->seek(f->fd, 0, HostSeek::current, at) != HostError::none) return DosError::access_denied;
  const DosError e = impl_->with_retry(f->drive, true, [&] {
    return write_error_of(impl_->host->set_size(f->fd, at), DosError::write_fault);
  });
  if (e != DosError::none && f->failure == DosError::none) f->failure = e;
  return e;
}

DosError Disk::close(int handle) {
  OpenFile* f = impl_->file(handle);
  if (!f) return DosError::invalid_handle;
  const DosError e = impl_->finish_file(*f);
  impl_->files.erase(handle);
  return e;
}

}  // namespace tq::platform
