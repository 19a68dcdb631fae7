// Directory search: find first and find next over one folder's listing.
#include <algorithm>

#include "platform/disk/disk_impl.h"
#include "platform/disk/short_names.h"

namespace tq::platform {
namespace {

// The bits that keep an entry out of a search unless asked for.
constexpr uint8_t kSearchBits = attr::kHidden | attr::kSystem | attr::kDirectory;

constexpr uint32_t kLargestSize = 0xFFFFFFFF;

DirEntry entry_of(const std::string& dos_name, const HostStat& st, bool hidden) {
  DirEntry e;
  e.name = dos_name;
  e.attributes = st.is_directory ? attr::kDirectory : attr::kArchive;
  if (hidden) e.attributes |= attr::kHidden;
  // Only files: DOS does not let a directory's read-only bit stop writing
  // into it (a folder that refuses writing is write protected instead), and
  // the bit would hide every system folder from a listing that wants 10h.
  if (!st.writable && !st.is_directory) e.attributes |= attr::kReadOnly;
  e.size = st.is_directory ? 0 : static_cast<uint32_t>(std::min<uint64_t>(st.size, kLargestSize));
  e.dos_time = st.dos_time;
  e.dos_date = st.dos_date;
  return e;
}

// A mask without wildcards names one entry, found as a path's last part is.
bool is_plain_name(std::string_view mask) {
  return mask.find_first_of("?*") == std::string_view::npos;
}

bool wanted(const DirEntry& e, uint8_t attributes) {
  return (e.attributes & kSearchBits & ~attributes) == 0;
}

}  // namespace

DosError Disk::find_first(std::string_view spec, uint8_t attributes, FindState& state) {
  state = {};
  const auto resolved = impl_->resolve(spec, PathTarget::search);
  if (!resolved) return resolved.error;
  const DosPath& path = resolved.value;
  const DosError error = impl_->with_retry(path.drive, false, [&] {
    state = {};
    Location at;
    if (const DosError e = impl_->locate(path, at); e != DosError::none) return e;
    const std::string& mask = path.parts.back();
    HostFs& host = *impl_->host;
    // A volume label search: the drives have none.
    if (attributes == attr::kVolume) return DosError::none;

    // "." and ".." stand in every folder but the root; they show the folder's own time.
    HostStat here;
    if (path.parts.size() > 1 && (attributes & attr::kDirectory) &&
        host.stat(at.folder, here) == HostError::none) {
      for (const char* dots : {".", ".."})
        if (mask_matches(mask, dots)) state.entries.push_back(entry_of(dots, here, false));
    }
    FolderListing& listing = *at.listing;
    std::vector<size_t> matches;
    std::vector<std::string> names;
    if (is_plain_name(mask)) {
      // One name asked for: no alias table when the name cannot be an alias.
      if (at.entry) matches.push_back(*at.entry);
    } else {
      impl_->build_short_names(listing);
      for (size_t k = 0; k < listing.host_names.size(); ++k) {
        const std::string& name = listing.short_names[k];
        if (!name.empty() && mask_matches(mask, name)) matches.push_back(k);
      }
    }
    for (const size_t k : matches) names.push_back(listing.host_names[k]);
    std::vector<HostStat> stats;
    std::vector<HostError> errors;
    host.stat_entries(listing.folder, names, stats, errors);
    state.entries.reserve(state.entries.size() + matches.size());
    for (size_t m = 0; m < matches.size(); ++m) {
      // An entry that went away since the listing, or a dangling link, is not there.
      if (errors[m] != HostError::none) continue;
      const size_t k = matches[m];
      DirEntry e = entry_of(impl_->short_name_of(listing, k), stats[m], names[m].front() == '.');
      if (wanted(e, attributes)) state.entries.push_back(std::move(e));
    }
    return DosError::none;
  });
  if (error != DosError::none) {
    state = {};
    return error;
  }
  return find_next(state);
}

DosError Disk::find_next(FindState& state) {
  if (state.next >= state.entries.size()) return DosError::no_more_files;
  ++state.next;
  return DosError::none;
}

}  // namespace tq::platform
