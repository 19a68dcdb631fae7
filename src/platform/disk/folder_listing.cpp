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

uint64_t big_endian_at(const std::string& name, size_t at) {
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
void sort_by_bytes(const std::vector<HostEntry>& entries, std::span<SortKey> keys, size_t depth) {
  for (SortKey& key : keys) {
    const std::string& name = entries[key.index].name;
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
    if (end - first > 1) sort_by_bytes(entries, keys.subspan(first, end - first), depth + 16);
    first = end;
  }
}

}  // namespace

std::optional<size_t> FolderListing::find_host(std::string_view host_name) const {
  const auto at = std::lower_bound(host_names.begin(), host_names.end(), host_name);
  if (at == host_names.end() || *at != host_name) return std::nullopt;
  return static_cast<size_t>(at - host_names.begin());
}

std::shared_ptr<FolderListing> make_listing(std::string folder, std::vector<HostEntry> entries) {
  auto listing = std::make_shared<FolderListing>();
  listing->folder = std::move(folder);
  std::vector<SortKey> keys(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) keys[k].index = static_cast<uint32_t>(k);
  sort_by_bytes(entries, keys, 0);
  listing->host_names.reserve(entries.size());
  listing->kinds.reserve(entries.size());
  for (const SortKey& key : keys) {
    listing->host_names.push_back(std::move(entries[key.index].name));
    listing->kinds.push_back(entries[key.index].kind);
  }
  return listing;
}

void FolderListing::build_plain_names() {
  if (has_plain_names) return;
  plain.reserve(host_names.size());
  for (const auto& name : host_names) plain.push_back(plain_short_name(name));
  plain_owner.reserve(plain.size());
  for (size_t k = 0; k < plain.size(); ++k)
    if (!plain[k].empty()) plain_owner.emplace(plain[k], k);
  has_plain_names = true;
}

void FolderListing::build_named() {
  if (has_named) return;
  named.reserve(short_names.size());
  for (const auto* table : {&short_names, &aliases})
    for (size_t k = 0; k < table->size(); ++k)
      if (!(*table)[k].empty()) named.emplace((*table)[k], k);
  has_named = true;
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
