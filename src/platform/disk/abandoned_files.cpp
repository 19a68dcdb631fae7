/*
 * Clears leftovers in one pass over a folder's listing. The name alone tells first whose file an
 * entry would be, and the host is asked about the process and then the file only for names that
 * pass.
 */
#include "platform/disk/abandoned_files.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tq::platform {
namespace {

constexpr int64_t kAbandonedAfterNs = int64_t{60} * 1'000'000'000;

// The writer's process number in a temporary file's name, or 0 when the
// name is not one of a writer's.
uint64_t writer_of(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  const auto dot = name.find('.');
  const auto digits = [](std::string_view text) {
    // Nineteen digits at most reach 9999999999999999999, below 2^64, so std::stoull cannot throw.
    return !text.empty() && text.size() <= 19 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // With prefix ".tmp.", ".tmp.812.3" gives 812; ".tmp.8.1.2" gives 0, as "1.2" is not all digits.
  if (dot == std::string_view::npos || !digits(name.substr(0, dot)) ||
      !digits(name.substr(dot + 1)))
    return 0;
  return std::stoull(std::string(name.substr(0, dot)));
}

}  // namespace

void remove_abandoned_temporaries(HostFs& host, const std::string& folder,
                                  std::string_view prefix) {
  HostEntries entries;
  if (host.list(folder, entries) != HostError::none) return;
  const uint64_t self = host.process_id();
  const int64_t now = host.now_ns();
  for (size_t k = 0; k < entries.size(); ++k) {
    const uint64_t writer = writer_of(entries.names[k], prefix);
    if (writer == 0 || writer == self || host.process_runs(writer)) continue;
    const std::string path = join_host_path(folder, std::string(entries.names[k]));
    HostStat st;
    // A file modified after `now` was taken gives a negative age and stays.
    if (host.stat(path, st) == HostError::none && !st.is_directory &&
        now - st.modified_ns >= kAbandonedAfterNs)
      host.remove_file(path);
  }
}

}  // namespace tq::platform
