// Resolving DOS paths onto host folders, one folder listing at a time, and
// the critical-error retry around the calls that touch a drive.
#include <algorithm>

#include "platform/disk/disk_impl.h"
#include "platform/disk/short_names.h"

namespace tq::platform {
namespace {

// Turns a parsed DOS path into a Location: a host folder, its listing and the entry found there,
// if there is one. locate runs walk, which starts at drive_root and goes down one part at a time,
// then lets stays_inside judge the result. For each part walk first tries exact_entry, which costs
// one stat, and falls back to list_folder and find_entry. Listings are shared through the listings
// cache, which host change notices keep current, and their short names are built only when a
// lookup needs them.
bool is_mask(std::string_view part) {
  return part.find_first_of("?*") != std::string_view::npos;
}

}  // namespace

// A found entry gives the name as the host spells it. Without one, the DOS name is converted,
// which yields the path a new file would get.
std::string Location::host_path() const {
  if (entry) return listing->host_path(*entry);
  if (is_root()) return folder;
  return join_host_path(folder, dos_name_to_host(name));
}

// Both refusals become write_protected, one of the two errors ask_retry puts to the hook. An error
// not listed here becomes the caller's `otherwise`.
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

// Only not_ready and write_protected reach the hook. Any other error, or no hook at all, answers
// false.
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

// An unmapped letter is invalid_drive, but a mapped folder that is gone or is a file is not_ready,
// which ask_retry can offer to try again. `root` is written only on success.
DosError Disk::Impl::drive_root(int drive_number, std::string& root) const {
  const auto it = drives.find(static_cast<char>('A' + drive_number));
  if (it == drives.end()) return DosError::invalid_drive;
  HostStat st;
  if (host->stat(it->second, st) != HostError::none || !st.is_directory) return DosError::not_ready;
  root = it->second;
  return DosError::none;
}

// Reuses the kept listing if it still fits the folder's present stat, else reads the folder and
// keeps the result. On failure `out` is null.
DosError Disk::Impl::list_folder(const std::string& folder,
                                 std::shared_ptr<FolderListing>& out) const {
  out = nullptr;
  std::vector<int> changed;
  bool all_changed = false;
  // Pending changes are taken in before the cache is searched, so a listing reported as changed is
  // dropped before it could be found.
  host->watch_changes(changed, all_changed);
  listings.drop_changed(changed, all_changed);
  HostStat before;
  if (host->stat(folder, before) != HostError::none || !before.is_directory)
    return DosError::path_not_found;
  if ((out = listings.find(folder, before))) return DosError::none;
  if (listings.full()) {
    // The watches go with the listings, before this folder's is started.
    listings.clear();
    host->end_watches();
  }
  // Started before the read: a change after it is heard of.
  const int watch = host->watch_folder(folder);
  // Both this time and `before` are taken ahead of the read, so a change made during it is not
  // covered by the stat kept with the listing.
  const int64_t read_ns = host->now_ns();
  HostEntries entries;
  const HostError e = host->list(folder, entries);
  if (e != HostError::none)
    return e == HostError::access_denied ? DosError::access_denied : DosError::path_not_found;
  out = make_listing(folder, without_hidden(folder, std::move(entries)));
  // With no watch (a negative number) the listing counts as unwatched, and find_first then keeps
  // no looks in it.
  out->watched = watch >= 0;
  listings.keep(out, before, read_ns, watch);
  return DosError::none;
}

HostEntries Disk::Impl::without_hidden(const std::string& folder, HostEntries entries) const {
  const auto hidden = [&](size_t k) {
    const std::string_view name = entries.names[k];
    return name.starts_with(kTempPrefix) || hides(folder, name);
  };
  size_t k = 0;
  while (k < entries.size() && !hidden(k)) ++k;
  // With nothing to hide, the entries go back without being copied.
  if (k == entries.size()) return entries;
  HostEntries kept;
  kept.names.reserve(entries.size(), entries.names.bytes());
  // Starts again from 0, because the entries before the first hidden one must be copied too.
  for (k = 0; k < entries.size(); ++k)
    if (!hidden(k)) kept.add(entries.names[k], entries.kinds[k]);
  return kept;
}

// Settles all names of the folder together, so short_names[k] belongs to host_names[k]. The flag
// makes later calls return at once.
void Disk::Impl::build_short_names(FolderListing& listing) const {
  if (listing.has_short_names) return;
  FolderShortNames names = aliases->settle(host->lexical(listing.folder), listing.host_names);
  listing.short_names = std::move(names.shown);
  listing.aliases = std::move(names.aliases);
  listing.has_short_names = true;
}

// A name that cannot be an alias is looked up among the plain names, sparing the alias table. Once
// short names exist, they serve every lookup.
std::optional<size_t> Disk::Impl::find_entry(FolderListing& listing,
                                             std::string_view dos_name) const {
  if (FolderListing::plain_look_up(dos_name) && !listing.has_short_names) {
    listing.build_plain_names();
    return listing.plain_owner(dos_name);
  }
  build_short_names(listing);
  listing.build_named();
  return listing.named_entry(dos_name);
}

// Null means only that this shortcut does not apply: the entry may still exist under another host
// spelling, so walk goes on to list the folder. The listing made here has one entry, at index 0,
// and is not put in the cache.
std::shared_ptr<FolderListing> Disk::Impl::exact_entry(const std::string& folder,
                                                       std::string_view dos_name) const {
  if (!FolderListing::plain_look_up(dos_name) || plain_short_name(dos_name) != dos_name)
    return nullptr;
  const std::string name(dos_name);
  // This path bypasses without_hidden, so hidden hand-off names must be refused here.
  if (hides(folder, name)) return nullptr;
  HostStat st;
  if (host->stat(join_host_path(folder, name), st) != HostError::none) return nullptr;
  HostEntries entry;
  entry.add(name, st.is_directory ? EntryKind::directory : EntryKind::other);
  auto listing = make_listing(folder, std::move(entry));
  // Its short name is itself; the alias table of the folder is never asked.
  listing->short_names = {ShortName(name)};
  listing->aliases = {ShortName()};
  listing->has_short_names = true;
  return listing;
}

// A plain name is used only if entry k owns it. Of two entries sharing one, at most one passes,
// and the other takes its name from the alias table. The view points into the listing and must not
// outlive it.
std::string_view Disk::Impl::short_name_of(FolderListing& listing, size_t k) const {
  if (listing.has_short_names) return listing.short_names[k].text();
  listing.build_plain_names();
  const std::string_view plain = listing.plain[k].text();
  if (!plain.empty() && FolderListing::plain_look_up(plain) && listing.plain_owner(plain) == k)
    return plain;
  build_short_names(listing);
  return listing.short_names[k].text();
}

DosError Disk::Impl::locate(const DosPath& path, Location& out) const {
  if (const DosError e = walk(path, out); e != DosError::none) return e;
  return stays_inside(path.drive, out);
}

// Needs a successful walk first, since that proves the letter is mapped before drives.at is
// called.
DosError Disk::Impl::stays_inside(int drive_number, const Location& at) const {
  const char letter = static_cast<char>('A' + drive_number);
  if (confined.find(letter) == std::string::npos) return DosError::none;
  // The session's hand-off files live in its own folder, beside every drive.
  if (hand_off_folder && at.folder == *hand_off_folder) return DosError::none;
  // Where the host takes the path once every link on the way is followed:
  // the entry itself, or for a name yet to be made (or a mask) its folder.
  const std::string root = host->canonical(drives.at(letter));
  const std::string place = host->canonical(at.entry || at.is_root() ? at.host_path() : at.folder);
  // The slash test stops a mere common prefix: for root /data/c, /data/c/x is inside but /data/cd
  // is not. Root "/" needs its own case, as /etc has no slash at index 1.
  const bool inside =
      place == root || root == "/" ||
      (place.size() > root.size() && place.starts_with(root) && place[root.size()] == '/');
  return inside ? DosError::none : DosError::access_denied;
}

// A missing last part is still success, with `entry` empty, so a file can be created there; a
// missing part on the way is path_not_found. For WP51 then NEW.TXT, the first round moves `folder`
// into WP51, and the second sets `name` to NEW.TXT and leaves `entry` empty.
DosError Disk::Impl::walk(const DosPath& path, Location& out) const {
  // dos_parts is appended to below, so leftovers from an earlier call would end up in the path.
  out = {};
  if (const DosError e = drive_root(path.drive, out.folder); e != DosError::none) return e;
  if (path.parts.empty()) return DosError::none;
  for (size_t k = 0; k < path.parts.size(); ++k) {
    const bool last = k + 1 == path.parts.size();
    // A hand-off name as the last part leads to the session folder whatever folder was named,
    // though the folders before it must exist.
    if (last && hand_off_folder &&
        std::ranges::find(kHandOffNames, path.parts[k]) != std::end(kHandOffNames)) {
      out.name = path.parts.back();
      return locate_hand_off(out);
    }
    std::optional<size_t> found;
    const bool mask = last && is_mask(path.parts[k]);
    if (!mask && (out.listing = exact_entry(out.folder, path.parts[k]))) {
      found = 0;
    } else {
      // A folder on the way that is a file, or gone, shows here as path_not_found.
      if (const DosError e = list_folder(out.folder, out.listing); e != DosError::none) return e;
      if (mask) {
        // A search mask names no one entry.
        out.name = path.parts.back();
        return DosError::none;
      }
      found = find_entry(*out.listing, path.parts[k]);
    }
    FolderListing& listing = *out.listing;
    if (last) {
      out.name = path.parts.back();
      out.entry = found;
      if (found) out.dos_parts.emplace_back(short_name_of(listing, *found));
      return DosError::none;
    }
    if (!found) return DosError::path_not_found;
    // Name and host path are both taken from this listing before the next round replaces
    // out.listing, which may be its last owner.
    out.dos_parts.emplace_back(short_name_of(listing, *found));
    out.folder = listing.host_path(*found);
  }
  return DosError::none;
}

// Expects hand_off_folder to be set and out.name filled, as walk does. A name not there yet is
// success with no entry.
DosError Disk::Impl::locate_hand_off(Location& out) const {
  if (hand_off_folder->empty()) return DosError::access_denied;
  out.folder = *hand_off_folder;
  // A session folder gone is no drive's fault: the drive is not asked about.
  if (list_folder(out.folder, out.listing) != DosError::none) return DosError::access_denied;
  out.entry = find_entry(*out.listing, out.name);
  if (out.entry) out.dos_parts.emplace_back(short_name_of(*out.listing, *out.entry));
  return DosError::none;
}

// Compares in upper case, so every host spelling of a hand-off name is hidden, except in the
// hand-off folder itself.
bool Disk::Impl::hides(const std::string& folder, std::string_view host_name) const {
  if (!hand_off_folder || folder == *hand_off_folder) return false;
  return std::ranges::find(kHandOffNames, dos_upper(host_name)) != std::end(kHandOffNames);
}

// Any stat failure counts as path_not_found; write_protected is kept for a folder that exists but
// refuses writing.
DosError Disk::Impl::check_folder_writable(const std::string& folder) const {
  HostStat st;
  const HostError e = host->stat(folder, st);
  if (e != HostError::none) return DosError::path_not_found;
  return st.writable ? DosError::none : DosError::write_protected;
}

}  // namespace tq::platform
