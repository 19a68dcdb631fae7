// One folder's entries as DOS sees them, and the listings a disk keeps while
// their folders stay as they were.
//
// A DOS name without '~' is looked up directly among the plain short names;
// only a name that may be an alias needs the folder's alias table, which is
// built the first time it is asked for and kept with the listing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/disk/host_dir.h"

namespace tq::platform {

struct FolderListing {
  std::string folder;                   // host path
  std::vector<std::string> host_names;  // byte order
  std::vector<EntryKind> kinds;         // each entry's kind as the read said, at its index

  // The plain names: each entry's plain short name ("" for none), and each
  // plain name's first entry in byte order. Empty until built.
  bool has_plain_names = false;
  std::vector<std::string> plain;
  std::unordered_map<std::string_view, size_t> plain_owner;  // views into `plain`

  // The alias table: every entry's short name and alias ("" for none) at its
  // index. Empty until built.
  bool has_short_names = false;
  std::vector<std::string> short_names, aliases;
  // Every short name or alias that names an entry: built from the alias
  // table when a name is first looked up in it (a search needs only the
  // short names).
  bool has_named = false;
  std::unordered_map<std::string_view, size_t> named;  // views into both

  void build_plain_names();
  void build_named();
  std::optional<size_t> find_host(std::string_view host_name) const;
  std::string host_path(size_t k) const { return join_host_path(folder, host_names[k]); }
  // Whether `dos_name` is answered without the alias table: an alias always
  // holds a '~', so a name without one is a plain name or nothing.
  static bool plain_look_up(std::string_view dos_name) {
    return dos_name.find('~') == std::string_view::npos;
  }
};

// The listing of `folder` with these entries (any order), without its
// plain names and alias table.
std::shared_ptr<FolderListing> make_listing(std::string folder, std::vector<HostEntry> entries);

// The listings one disk has made, by host folder. A listing is handed out
// again only while the folder's device, inode and modification time are as
// they were, and, for a folder the host cannot watch, only when that time
// lay far enough in the past at listing: a change within the same tick of
// the file system's clock would not move it, so such a folder changed just
// before it was read is read again next time. A watched folder's listing is
// kept until its watch hears of a change.
class FolderCache {
 public:
  // The kept listing of `folder` if `now` (the folder's stat) still matches.
  std::shared_ptr<FolderListing> find(const std::string& folder, const HostStat& now) const;
  // Keeps `listing`, made from a folder that stat() showed as `then` before
  // it was read, at the wall-clock time `read_ns`, with the watch started
  // on it before the read (-1 for none).
  void keep(std::shared_ptr<FolderListing> listing, const HostStat& then, int64_t read_ns,
            int watch = -1);
  // Drops the listings whose watches heard of a change (all of them: every
  // watched one).
  void drop_changed(const std::vector<int>& changed, bool all);
  // No room for another listing: clear() first.
  bool full() const;
  void clear() { kept_.clear(); }

 private:
  struct Kept {
    HostStat identity;
    std::shared_ptr<FolderListing> listing;
    int watch = -1;
  };
  std::unordered_map<std::string, Kept> kept_;
};

}  // namespace tq::platform
