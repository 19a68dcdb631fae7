// Directory search: find first and find next over one folder's listing.
#include <algorithm>

#include "platform/disk/disk_impl.h"
#include "platform/disk/short_names.h"

namespace tq::platform {
namespace {

// The bits that keep an entry out of a search unless asked for.
constexpr uint8_t kSearchBits = attr::kHidden | attr::kSystem | attr::kDirectory;

constexpr uint32_t kLargestSize = 0xFFFFFFFF;

// The bits an entry shows in a search.
uint8_t attributes_of(const HostStat& st, bool hidden) {
  uint8_t bits = st.is_directory ? attr::kDirectory : attr::kArchive;
  if (hidden) bits |= attr::kHidden;
  // Only files: DOS does not let a directory's read-only bit stop writing
  // into it (a folder that refuses writing is write protected instead), and
  // the bit would hide every system folder from a listing that wants 10h.
  if (!st.writable && !st.is_directory) bits |= attr::kReadOnly;
  return bits;
}

// What an entry shows when only its kind is known: no read-only bit, no
// size, no time; the execute bit for a search that asks for it.
HostStat kind_only(bool is_directory, bool executable = false) {
  HostStat st;
  st.is_directory = is_directory;
  st.writable = true;
  st.executable = executable;
  return st;
}

// Whether a search of that detail must look at an entry that the folder's
// read said is of `kind`.
bool must_look_at(FindDetail detail, EntryKind kind) {
  switch (detail) {
    case FindDetail::full:
      return true;
    case FindDetail::kinds:
      return kind == EntryKind::unknown;
    case FindDetail::programs:
      return kind != EntryKind::directory;
  }
  return true;
}

// A mask without wildcards names one entry, found as a path's last part is.
bool is_plain_name(std::string_view mask) {
  return mask.find_first_of("?*") == std::string_view::npos;
}

FindState::Match match_of(const ShortName& name, const HostStat& st, bool hidden) {
  FindState::Match m;
  m.name = name;
  m.attributes = attributes_of(st, hidden);
  m.host_executable = st.executable;
  return m;
}

FindState::Times times_of(const HostStat& st) {
  FindState::Times t;
  t.size = st.is_directory ? 0 : static_cast<uint32_t>(std::min<uint64_t>(st.size, kLargestSize));
  t.dos_time = st.dos_time;
  t.dos_date = st.dos_date;
  return t;
}

bool wanted(uint8_t entry_attributes, uint8_t attributes) {
  return (entry_attributes & kSearchBits & ~attributes) == 0;
}

// The entries of a big folder are looked at this many at a time, so that
// what is learnt of each lasts only until its match is taken.
constexpr size_t kLookedAtTogether = 32768;

}  // namespace

DosError Disk::find_first(std::string_view spec, uint8_t attributes, FindState& state,
                          FindDetail detail) {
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
        if (mask_matches(mask, dots)) {
          state.matches_.push_back(match_of(ShortName(dots), here, false));
          if (detail == FindDetail::full) state.times_.push_back(times_of(here));
        }
    }
    FolderListing& listing = *at.listing;
    std::vector<uint32_t> matches;
    if (is_plain_name(mask)) {
      // One name asked for: no alias table when the name cannot be an alias.
      if (at.entry) matches.push_back(static_cast<uint32_t>(*at.entry));
    } else {
      impl_->build_short_names(listing);
      for (size_t k = 0; k < listing.size(); ++k) {
        const ShortName& name = listing.short_names[k];
        if (!name.empty() && mask_matches(mask, name.text())) matches.push_back(static_cast<uint32_t>(k));
      }
    }
    state.matches_.reserve(state.matches_.size() + matches.size());
    if (detail == FindDetail::full) state.times_.reserve(state.matches_.capacity());
    // Which matches are looked at on the host: all of them for the full
    // detail, else those the folder's read could not tell (links among them).
    // A look an earlier search made in a watched folder stands in for a new
    // one, but for the full detail (its times are not kept).
    const bool keeps_looks = listing.watched;
    if (keeps_looks && listing.looks.empty()) listing.looks.assign(listing.size(), 0);
    const auto kept_look = [&](size_t k) -> uint8_t {
      return keeps_looks && detail != FindDetail::full && listing.kinds[k] != EntryKind::unknown
                 ? listing.looks[k]
                 : 0;
    };
    std::vector<std::string_view> names;
    std::vector<uint32_t> looked_at;
    std::vector<HostStat> stats;
    std::vector<HostError> errors;
    for (size_t first = 0; first < matches.size(); first += kLookedAtTogether) {
      const size_t end = std::min(matches.size(), first + kLookedAtTogether);
      names.clear();
      looked_at.clear();
      for (size_t m = first; m < end; ++m) {
        if (!must_look_at(detail, listing.kinds[matches[m]]) || kept_look(matches[m])) continue;
        looked_at.push_back(static_cast<uint32_t>(m));
        names.push_back(listing.host_names[matches[m]]);
      }
      host.stat_entries(listing.folder, names, stats, errors, detail == FindDetail::full);
      size_t next_looked_at = 0;
      for (size_t m = first; m < end; ++m) {
        const size_t k = matches[m];
        const bool hidden = listing.host_names[k].front() == '.';
        HostStat st;
        if (next_looked_at < looked_at.size() && looked_at[next_looked_at] == m) {
          // An entry that went away since the listing, or a dangling link, is not there.
          const size_t at_stat = next_looked_at++;
          const HostStat& seen = stats[at_stat];
          if (keeps_looks && listing.kinds[k] != EntryKind::unknown &&
              (errors[at_stat] == HostError::none || errors[at_stat] == HostError::not_found))
            listing.looks[k] = FolderListing::kLooked |
                               (errors[at_stat] != HostError::none ? FolderListing::kGone : 0) |
                               (seen.is_directory ? FolderListing::kDirectory : 0) |
                               (seen.executable ? FolderListing::kExecutable : 0);
          if (errors[at_stat] != HostError::none) continue;
          st = detail == FindDetail::full
                   ? seen
                   : kind_only(seen.is_directory, detail == FindDetail::programs && seen.executable);
        } else if (const uint8_t look = kept_look(k)) {
          if (look & FolderListing::kGone) continue;
          st = kind_only(look & FolderListing::kDirectory,
                         detail == FindDetail::programs && (look & FolderListing::kExecutable));
        } else {
          st = kind_only(listing.kinds[k] == EntryKind::directory);
        }
        const ShortName name(impl_->short_name_of(listing, k));
        const uint8_t bits = attributes_of(st, hidden);
        if (!wanted(bits, attributes)) continue;
        state.matches_.push_back(match_of(name, st, hidden));
        if (detail == FindDetail::full) state.times_.push_back(times_of(st));
      }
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
  if (state.next_ >= state.matches_.size()) return DosError::no_more_files;
  const size_t k = state.next_++;
  const FindState::Match& m = state.matches_[k];
  const FindState::Times t = k < state.times_.size() ? state.times_[k] : FindState::Times{};
  DirEntry& e = state.found_;
  e.name.assign(m.name.text());
  e.attributes = m.attributes;
  e.size = t.size;
  e.dos_time = t.dos_time;
  e.dos_date = t.dos_date;
  e.host_executable = m.host_executable;
  return DosError::none;
}


}  // namespace tq::platform
