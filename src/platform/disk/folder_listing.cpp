#include "platform/disk/folder_listing.h"

#include <algorithm>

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

}  // namespace

std::optional<size_t> FolderListing::find_host(std::string_view host_name) const {
  const auto at = std::lower_bound(host_names.begin(), host_names.end(), host_name);
  if (at == host_names.end() || *at != host_name) return std::nullopt;
  return static_cast<size_t>(at - host_names.begin());
}

std::shared_ptr<FolderListing> make_listing(std::string folder, std::vector<std::string> names) {
  auto listing = std::make_shared<FolderListing>();
  listing->folder = std::move(folder);
  std::sort(names.begin(), names.end());
  listing->host_names = std::move(names);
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
                       int64_t read_ns) {
  const int64_t settled = then.modified_ns % kSecond == 0 ? kSettledWholeSeconds : kSettled;
  if (read_ns - then.modified_ns < settled) {
    kept_.erase(listing->folder);
    return;
  }
  if (kept_.size() >= kMostFolders) kept_.clear();
  std::string folder = listing->folder;
  kept_[std::move(folder)] = Kept{then, std::move(listing)};
}

}  // namespace tq::platform
