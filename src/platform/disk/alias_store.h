// The aliases a folder has shown, kept so that every later process shows
// the same ones: one small table per host folder in the user's state
// directory ($XDG_STATE_HOME/tqmenu/aliases/), read when a folder first
// needs its aliases and rewritten, under a lock that all our processes
// take, only when one was made.
//
// A table names its folder by its host path, so a folder reached through two
// drives has one set of aliases. Entries of host names that are gone are
// dropped at the next rewrite, freeing their aliases, as DOS frees a deleted
// file's name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/disk/host_dir.h"
#include "platform/disk/short_names.h"

namespace tq::platform {

// Where the tables live: $XDG_STATE_HOME/tqmenu/aliases when that is an
// absolute path, else $HOME/.local/state/tqmenu/aliases; "" without either.
std::string alias_store_folder(const char* xdg_state_home, const char* home);
std::string alias_store_folder_from_environment();

// A table's bytes: a header line, the host folder and a NUL, then host
// name, NUL, alias, NUL for each entry.
std::string encode_alias_table(const std::string& host_folder, const KeptAliases& table);
// The entries of a table of `host_folder`, from any bytes: a table of
// another folder is empty, a damaged end and an entry that is not a host
// name and an alias are left out.
KeptAliases decode_alias_table(std::string bytes, const std::string& host_folder);

class AliasStore {
 public:
  // The host must outlive the store. With `folder` "" the tables live only
  // as long as the store: aliases then stay put within one process.
  AliasStore(HostFs& host, std::string folder);

  // The short names of a folder's entries (host names in byte order), every
  // alias among them kept in the folder's table before it is returned. New
  // aliases are made under the lock against the newest table, so two
  // processes never give one host name two aliases or one alias twice. A
  // table that cannot be written leaves the aliases kept for this process.
  FolderShortNames settle(const std::string& host_folder, const NameBlock& sorted_names);

 private:
  std::string table_path(const std::string& host_folder) const;
  KeptAliases read_table(const std::string& host_folder) const;
  bool write_table(const std::string& host_folder, const KeptAliases& table);
  // Keeps `table` as this process knows it (see kMostKeptEntries); `in_file`
  // when its file holds the same.
  void keep_known(const std::string& host_folder, KeptAliases table, bool in_file);

  HostFs& host_;
  std::string folder_;
  uint64_t temp_serial_ = 0;
  // Whether the tables' folder has been cleared of the temporary files of
  // rewrites whose process ended (see abandoned_files.h).
  bool swept_ = false;
  // Tables as last read or written here, by host folder. An entry of one
  // may be out of date only for a host name this process has not seen: a
  // name that needs an alias sends the store to the file again.
  std::unordered_map<std::string, KeptAliases> known_;
};

}  // namespace tq::platform
