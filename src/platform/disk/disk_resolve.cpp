// Resolving DOS paths onto host folders, one folder listing at a time, and
// the critical-error retry around the calls that touch a drive.
#include <algorithm>

#include "platform/disk/disk_impl.h"
#include "platform/disk/short_names.h"

namespace tq::platform {

std::optional<size_t> FolderListing::find(std::string_view dos_name) const {
  for (size_t k = 0; k < short_names.size(); ++k)
    if (short_names[k] == dos_name) return k;
  return std::nullopt;
}

std::optional<size_t> FolderListing::find_host(std::string_view host_name) const {
  const auto at = std::lower_bound(host_names.begin(), host_names.end(), host_name);
  if (at == host_names.end() || *at != host_name) return std::nullopt;
  return static_cast<size_t>(at - host_names.begin());
}

std::string Location::host_path() const {
  if (entry) return listing.host_path(*entry);
  if (is_root()) return folder;
  return join_host_path(folder, dos_name_to_host(name));
}

DosError write_error_of(HostError e, DosError otherwise) {
  switch (e) {
    case HostError::none:
      return DosError::none;
    case HostError::access_denied:
    case HostError::read_only:
      return DosError::write_protected;
    case HostError::no_space:
      return DosError::write_fault;
    case HostError::not_found:
    case HostError::not_directory:
      return DosError::path_not_found;
    default:
      return otherwise;
  }
}

DosResult<DosPath> Disk::Impl::resolve(std::string_view text, PathTarget target) const {
  return resolve_dos_path(text, target, drive, current);
}

bool Disk::Impl::ask_retry(DosError error, int drive_number, bool writing) const {
  if (!hook) return false;
  CriticalError critical;
  if (error == DosError::not_ready) {
    critical.kind = CriticalError::Kind::not_ready;
  } else if (error == DosError::write_protected) {
    critical.kind = CriticalError::Kind::write_protected;
  } else {
    return false;
  }
  critical.drive = static_cast<char>('A' + drive_number);
  critical.writing = writing;
  return hook(critical) == CriticalAction::retry;
}

DosError Disk::Impl::drive_root(int drive_number, std::string& root) const {
  const auto it = drives.find(static_cast<char>('A' + drive_number));
  if (it == drives.end()) return DosError::invalid_drive;
  HostStat st;
  if (host->stat(it->second, st) != HostError::none || !st.is_directory) return DosError::not_ready;
  root = it->second;
  return DosError::none;
}

DosError Disk::Impl::list_folder(const std::string& folder, FolderListing& out) const {
  out.folder = folder;
  out.host_names.clear();
  out.short_names.clear();
  const HostError e = host->list(folder, out.host_names);
  if (e != HostError::none)
    return e == HostError::access_denied ? DosError::access_denied : DosError::path_not_found;
  std::erase_if(out.host_names, [](const std::string& n) { return n.starts_with(kTempPrefix); });
  std::sort(out.host_names.begin(), out.host_names.end());
  out.short_names = assign_short_names(out.host_names);
  return DosError::none;
}

DosError Disk::Impl::locate(const DosPath& path, Location& out) const {
  out = {};
  if (const DosError e = drive_root(path.drive, out.folder); e != DosError::none) return e;
  if (path.parts.empty()) return DosError::none;
  for (size_t k = 0; k + 1 < path.parts.size(); ++k) {
    if (const DosError e = list_folder(out.folder, out.listing); e != DosError::none) return e;
    const auto found = out.listing.find(path.parts[k]);
    HostStat st;
    if (!found || host->stat(out.listing.host_path(*found), st) != HostError::none ||
        !st.is_directory)
      return DosError::path_not_found;
    out.dos_parts.push_back(out.listing.short_names[*found]);
    out.folder = out.listing.host_path(*found);
  }
  if (const DosError e = list_folder(out.folder, out.listing); e != DosError::none) return e;
  out.name = path.parts.back();
  out.entry = out.listing.find(out.name);
  if (out.entry) out.dos_parts.push_back(out.listing.short_names[*out.entry]);
  return DosError::none;
}

DosError Disk::Impl::check_folder_writable(const std::string& folder) const {
  HostStat st;
  const HostError e = host->stat(folder, st);
  if (e != HostError::none) return DosError::path_not_found;
  return st.writable ? DosError::none : DosError::write_protected;
}

}  // namespace tq::platform
