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
#include "platform/disk/short_names.h"

namespace tq::platform {

struct FolderListing {
  std::string folder;            // host path
  NameBlock host_names;          // byte order
  std::vector<EntryKind> kinds;  // each entry's kind as the read said, at its index

  // The plain names: each entry's plain short name (empty for none), and the
  // entries that have one in the order of those names, the first in byte
  // order of its host name first. Empty until built.
  bool has_plain_names = false;
  std::vector<ShortName> plain;
  std::vector<uint32_t> plain_order;

  // The alias table: every entry's short name and alias (empty for none) at
  // its index. Empty until built.
  bool has_short_names = false;
  std::vector<ShortName> short_names, aliases;
  // Every short name or alias that names an entry, in the order of those
  // names (an entry's index, with kAliasBit for its alias): built from the
  // alias table when a name is first looked up in it (a search needs only
  // the short names).
  static constexpr uint32_t kAliasBit = 0x80000000u;
  bool has_named = false;
  std::vector<uint32_t> named;

  // For a folder whose watch hears of every change to its entries' modes:
  // what a search's look found of each entry the folder's read named a kind
  // (kLooked and the bits; a link's target can change unheard), kept while
  // the listing is.
  static constexpr uint8_t kLooked = 1, kGone = 2, kDirectory = 4, kExecutable = 8;
  bool watched = false;
  std::vector<uint8_t> looks;

  void build_plain_names();
  void build_named();
  // The entry whose plain name `dos_name` is, once built.
  std::optional<size_t> plain_owner(std::string_view dos_name) const;
  // The entry whose short name or alias `dos_name` is, once built.
  std::optional<size_t> named_entry(std::string_view dos_name) const;
  std::optional<size_t> find_host(std::string_view host_name) const;
  size_t size() const { return host_names.size(); }
  std::string host_path(size_t k) const {
    return join_host_path(folder, std::string(host_names[k]));
  }
  // Whether `dos_name` is answered without the alias table: an alias always
  // holds a '~', so a name without one is a plain name or nothing.
  static bool plain_look_up(std::string_view dos_name) {
    return dos_name.find('~') == std::string_view::npos;
  }
};

// The listing of `folder` with these entries (any order), without its
// plain names and alias table.
std::shared_ptr<FolderListing> make_listing(std::string folder, HostEntries entries);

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
