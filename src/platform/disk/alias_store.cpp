#include "platform/disk/alias_store.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/disk/abandoned_files.h"

namespace tq::platform {
namespace {

// A table: this line, the host folder and a NUL, then host name, NUL, alias,
// NUL for each entry. Host names hold any byte but '/' and NUL.
constexpr std::string_view kHeader = "tqmenu aliases 1\n";
constexpr const char* kLockName = "lock";
constexpr std::string_view kTempPrefix = ".tmp.";
constexpr uint32_t kTablePermissions = 0600;  // the names of the user's files
// A table of more entries than this is not kept here once its file holds it:
// it is read again when its folder is listed again, which costs less than
// that listing, and a big folder's table does not stay in memory beside it.
constexpr size_t kMostKeptEntries = 4096;

// FNV-1a: a table's file name from its folder's path, which may be longer
// than a file name can be. The folder is in the table too, so a clash is
// only a table that is not used.
uint64_t path_hash(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string with_trailing_part(const char* base, std::string_view part) {
  std::string path(base);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return join_host_path(path, std::string(part));
}

// What a folder's read can give: not empty, no "/" (a NUL ends the field).
bool is_host_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

std::string encode_alias_table(const std::string& host_folder, const KeptAliases& table) {
  std::string bytes(kHeader);
  (bytes += host_folder) += '\0';
  for (size_t k = 0; k < table.size(); ++k) {
    (bytes += table[k].host_name) += '\0';
    (bytes += table[k].alias) += '\0';
  }
  return bytes;
}

KeptAliases decode_alias_table(std::string bytes, const std::string& host_folder) {
  KeptAliases table;
  const std::string_view text(bytes);
  if (!text.starts_with(kHeader)) return table;
  const size_t folder_end = text.find('\0', kHeader.size());
  if (folder_end == std::string_view::npos ||
      text.substr(kHeader.size(), folder_end - kHeader.size()) != host_folder)
    return table;
  // The table keeps the file's own bytes.
  table.read(std::move(bytes), folder_end + 1, [](std::string_view host_name, std::string_view alias) {
    return is_host_name(host_name) && is_alias(alias);
  });
  return table;
}

std::string alias_store_folder(const char* xdg_state_home, const char* home) {
  if (xdg_state_home && xdg_state_home[0] == '/')
    return with_trailing_part(xdg_state_home, "tqmenu/aliases");
  if (home && home[0] == '/') return with_trailing_part(home, ".local/state/tqmenu/aliases");
  return {};
}

std::string alias_store_folder_from_environment() {
  return alias_store_folder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

AliasStore::AliasStore(HostFs& host, std::string folder) : host_(host), folder_(std::move(folder)) {}

std::string AliasStore::table_path(const std::string& host_folder) const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name(16, '0');
  uint64_t hash = path_hash(host_folder);
  for (size_t k = name.size(); k-- > 0; hash >>= 4) name[k] = kDigits[hash & 0xF];
  return join_host_path(folder_, name);
}

KeptAliases AliasStore::read_table(const std::string& host_folder) const {
  if (folder_.empty()) return {};
  std::string bytes;
  if (host_.read_whole(table_path(host_folder), bytes) != HostError::none) return {};
  return decode_alias_table(std::move(bytes), host_folder);
}

bool AliasStore::write_table(const std::string& host_folder, const KeptAliases& table) {
  if (!swept_) {
    swept_ = true;
    remove_abandoned_temporaries(host_, folder_, kTempPrefix);
  }
  const std::string bytes = encode_alias_table(host_folder, table);
  const std::string temp = join_host_path(folder_, std::string(kTempPrefix) +
                                                       std::to_string(host_.process_id()) + "." +
                                                       std::to_string(temp_serial_++));
  int fd = -1;
  if (host_.create_new(temp, kTablePermissions, fd) != HostError::none) return false;
  size_t written = 0;
  bool ok = host_.write(fd, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                        written) == HostError::none;
  ok = ok && host_.sync(fd) == HostError::none;
  ok = host_.close(fd) == HostError::none && ok;
  ok = ok && host_.rename(temp, table_path(host_folder), true) == HostError::none;
  if (!ok) {
    host_.remove_file(temp);
    return false;
  }
  host_.sync_folder(folder_);
  return true;
}

void AliasStore::keep_known(const std::string& host_folder, KeptAliases table, bool in_file) {
  if (in_file && table.size() > kMostKeptEntries)
    known_.erase(host_folder);
  else
    known_[host_folder] = std::move(table);
}

FolderShortNames AliasStore::settle(const std::string& host_folder, const NameBlock& sorted_names) {
  auto known = known_.find(host_folder);
  const bool read_now = known == known_.end();
  if (read_now) known = known_.emplace(host_folder, read_table(host_folder)).first;
  FolderShortNames names = assign_short_names(sorted_names, known->second);
  if (names.made.empty()) {
    if (read_now) keep_known(host_folder, std::move(known->second), !folder_.empty());
    return names;
  }

  // New aliases: made again under the lock, against the table as it is now.
  int lock_fd = -1;
  const bool locked = !folder_.empty() && host_.make_directories(folder_) == HostError::none &&
                      host_.lock(join_host_path(folder_, kLockName), lock_fd) == HostError::none;
  KeptAliases table = locked ? read_table(host_folder) : known->second;
  // Host names gone from the folder free their aliases; one made since the
  // listing was read keeps its own.
  table.erase_if([&](const KeptAliases::Entry& entry) {
    const size_t at = sorted_names.lower_bound(entry.host_name);
    if (at < sorted_names.size() && sorted_names[at] == entry.host_name) return false;
    HostStat st;
    return host_.stat(join_host_path(host_folder, std::string(entry.host_name)), st) ==
           HostError::not_found;
  });
  names = assign_short_names(sorted_names, table);
  bool in_file = locked;
  if (!names.made.empty()) {
    keep_made_aliases(sorted_names, names, table);
    in_file = locked && write_table(host_folder, table);
  }
  keep_known(host_folder, std::move(table), in_file);
  if (lock_fd >= 0) host_.close(lock_fd);
  return names;
}

}  // namespace tq::platform
