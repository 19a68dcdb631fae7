#include "platform/disk/folder_listing.h"

#include <algorithm>
#include <span>

#include "platform/disk/short_names.h"

namespace tq::platform {
namespace {

constexpr int64_t kSecond = 1'000'000'000;
// How far a folder's modification time must lie before the moment it was
// read for a listing of it to be kept. File systems that count whole seconds
// (their times end in zero nanoseconds) need the longer wait.
constexpr int64_t kSettled = kSecond;
constexpr int64_t kSettledWholeSeconds = 3 * kSecond;
// Enough for every folder of a path and of the DOS PATH; past it all are
// dropped and read again when asked for, so that walking a big tree holds
// no more than this many.
constexpr size_t kMostFolders = 64;

// Sixteen bytes of a name from some depth on, as two numbers (the first
// byte highest), beside the name's index. Past the name's end they count
// zeros, which sort a name before its longer ones as the byte order does (a
// host name holds no NUL).
struct SortKey {
  uint64_t high = 0, low = 0;
  uint32_t index = 0;
};

uint64_t big_endian_at(std::string_view name, size_t at) {
  uint64_t value = 0;
  for (size_t k = at; k < at + 8; ++k)
    value = value << 8 | (k < name.size() ? static_cast<uint8_t>(name[k]) : 0);
  return value;
}

// Sorts `keys` by the byte order of their names from `depth` on: by sixteen
// bytes held beside each other, then each run that agrees in them by the
// next sixteen. A big folder's names are then seldom looked at where they
// lie, and names that share a long beginning cost no more than others.
// Two names agree in a key only when both go on past it (they differ).
void sort_by_bytes(const NameBlock& names, std::span<SortKey> keys, size_t depth) {
  for (SortKey& key : keys) {
    const std::string_view name = names[key.index];
    key.high = big_endian_at(name, depth);
    key.low = big_endian_at(name, depth + 8);
  }
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  });
  for (size_t first = 0; first < keys.size();) {
    size_t end = first + 1;
    while (end < keys.size() && keys[end].high == keys[first].high &&
           keys[end].low == keys[first].low)
      ++end;
    if (end - first > 1) sort_by_bytes(names, keys.subspan(first, end - first), depth + 16);
    first = end;
  }
}

// Entries in the order of their names in `names`, the earlier index first
// among equal names; the empty names left out.
std::vector<uint32_t> order_by_name(const std::vector<ShortName>& names) {
  std::vector<uint32_t> order;
  for (size_t k = 0; k < names.size(); ++k)
    if (!names[k].empty()) order.push_back(static_cast<uint32_t>(k));
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return names[a].text() < names[b].text();
  });
  return order;
}

// The first of `order` whose name is `name`.
template <typename NameOf>
std::optional<uint32_t> first_named(const std::vector<uint32_t>& order, std::string_view name,
                                    NameOf name_of) {
  if (name.size() >= sizeof(ShortName::bytes)) return std::nullopt;
  const auto at = std::lower_bound(order.begin(), order.end(), name, [&](uint32_t k, std::string_view n) {
    return name_of(k) < n;
  });
  if (at == order.end() || name_of(*at) != name) return std::nullopt;
  return *at;
}

}  // namespace

std::optional<size_t> FolderListing::find_host(std::string_view host_name) const {
  const size_t at = host_names.lower_bound(host_name);
  if (at == host_names.size() || host_names[at] != host_name) return std::nullopt;
  return at;
}

std::shared_ptr<FolderListing> make_listing(std::string folder, HostEntries entries) {
  auto listing = std::make_shared<FolderListing>();
  listing->folder = std::move(folder);
  std::vector<SortKey> keys(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) keys[k].index = static_cast<uint32_t>(k);
  sort_by_bytes(entries.names, keys, 0);
  listing->host_names.reserve(entries.size(), entries.names.bytes());
  listing->kinds.reserve(entries.size());
  for (const SortKey& key : keys) {
    listing->host_names.add(entries.names[key.index]);
    listing->kinds.push_back(entries.kinds[key.index]);
  }
  return listing;
}

void FolderListing::build_plain_names() {
  if (has_plain_names) return;
  plain.reserve(host_names.size());
  for (size_t k = 0; k < host_names.size(); ++k)
    plain.emplace_back(plain_short_name(host_names[k]));
  plain_order = order_by_name(plain);
  has_plain_names = true;
}

std::optional<size_t> FolderListing::plain_owner(std::string_view dos_name) const {
  return first_named(plain_order, dos_name, [&](uint32_t k) { return plain[k].text(); });
}

void FolderListing::build_named() {
  if (has_named) return;
  // The short names first: a short name wins over an alias of the same text.
  named = order_by_name(short_names);
  std::vector<uint32_t> by_alias = order_by_name(aliases);
  for (uint32_t& k : by_alias) k |= kAliasBit;
  const auto text_of = [&](uint32_t k) {
    return k & kAliasBit ? aliases[k & ~kAliasBit].text() : short_names[k].text();
  };
  std::vector<uint32_t> both(named.size() + by_alias.size());
  std::merge(named.begin(), named.end(), by_alias.begin(), by_alias.end(), both.begin(),
             [&](uint32_t a, uint32_t b) { return text_of(a) < text_of(b); });
  named = std::move(both);
  has_named = true;
}

std::optional<size_t> FolderListing::named_entry(std::string_view dos_name) const {
  const auto k = first_named(named, dos_name, [&](uint32_t k) {
    return k & kAliasBit ? aliases[k & ~kAliasBit].text() : short_names[k].text();
  });
  if (!k) return std::nullopt;
  return *k & ~kAliasBit;
}

std::shared_ptr<FolderListing> FolderCache::find(const std::string& folder,
                                                 const HostStat& now) const {
  const auto it = kept_.find(folder);
  if (it == kept_.end()) return nullptr;
  const HostStat& then = it->second.identity;
  if (then.device != now.device || then.inode != now.inode || then.modified_ns != now.modified_ns)
    return nullptr;
  return it->second.listing;
}

void FolderCache::keep(std::shared_ptr<FolderListing> listing, const HostStat& then,
                       int64_t read_ns, int watch) {
  const int64_t settled = then.modified_ns % kSecond == 0 ? kSettledWholeSeconds : kSettled;
  if (watch < 0 && read_ns - then.modified_ns < settled) {
    kept_.erase(listing->folder);
    return;
  }
  if (full()) clear();
  std::string folder = listing->folder;
  kept_[std::move(folder)] = Kept{then, std::move(listing), watch};
}

void FolderCache::drop_changed(const std::vector<int>& changed, bool all) {
  if (changed.empty() && !all) return;
  std::erase_if(kept_, [&](const auto& entry) {
    const int watch = entry.second.watch;
    return watch >= 0 && (all || std::find(changed.begin(), changed.end(), watch) != changed.end());
  });
}

bool FolderCache::full() const {
  return kept_.size() >= kMostFolders;
}

}  // namespace tq::platform
