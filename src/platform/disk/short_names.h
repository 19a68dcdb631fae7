// 8.3 names as DOS sees them: which names fit, DOS upper case, search masks,
// and the short names a folder of host names shows.
//
// Pure functions over text; DOS names are code page 437 bytes, host names
// UTF-8. Nothing here touches the host.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/name_block.h"

namespace tq::platform {

// DOS upper case of a name byte: ASCII letters, and the accented letters
// whose capitals code page 437 holds (e with acute to E with acute, and so on).
uint8_t dos_upper(uint8_t ch);
std::string dos_upper(std::string_view name);

// Whether a byte may stand in the name or extension part of an 8.3 name.
bool is_dos_name_char(uint8_t ch);

// A well-formed 8.3 name in any case: 1 to 8 name characters, then
// optionally a dot and 1 to 3 more. "." and ".." are not names.
bool fits_8_3(std::string_view name);

// A well-formed search mask: an 8.3 name in which '?' and '*' may also stand.
bool is_dos_mask(std::string_view mask);

// Whether `name` (an 8.3 name, or "." or "..") matches `mask`, by DOS rules:
// both are laid out as 8 + 3 blank-padded fields, '*' fills the rest of its
// field with '?', and '?' matches any character, padding included. So "*.*"
// matches names without an extension, "*" only those, and "A?" matches "A".
bool mask_matches(std::string_view mask, std::string_view name);

// The host (UTF-8) spelling of a DOS name: each byte's code page 437 glyph.
std::string dos_name_to_host(std::string_view dos_name);

// The 8.3 name a host name shows under when it keeps its own spelling: its
// DOS upper case, when every character stands in an 8.3 name as it is and
// the name has the 8.3 shape. "" for every other name (too long, more dots, a
// leading dot, a character code page 437 lacks or DOS forbids): that one can
// only be reached by an alias.
std::string plain_short_name(std::string_view host_name);

// Whether a name has the form of an alias: an upper-case 8.3 name with a '~'.
bool is_alias(std::string_view name);

// An 8.3 name (or "." or "..") in 13 bytes, NUL-filled: a folder's short
// names cost no allocation each.
struct ShortName {
  std::array<char, 13> bytes{};
  ShortName() = default;
  // Cut to 12 characters.
  explicit ShortName(std::string_view name);
  std::string_view text() const { return {bytes.data(), ::strnlen(bytes.data(), bytes.size())}; }
  const char* c_str() const { return bytes.data(); }
  bool empty() const { return bytes[0] == '\0'; }
  friend bool operator==(const ShortName&, const ShortName&) = default;
};

// The aliases a folder has shown so far: host name -> alias, in the byte
// order of the host names, as a listing is. One block of text and eight
// bytes an entry, so that a big folder's table costs little more than its
// file.
class KeptAliases {
 public:
  struct Entry {
    std::string_view host_name, alias;
  };
  KeptAliases() = default;
  // In any order; the first entry of a host name wins.
  KeptAliases(std::initializer_list<Entry> entries);

  size_t size() const { return at_.size(); }
  bool empty() const { return at_.empty(); }
  Entry operator[](size_t k) const { return {text(at_[k].host_name), text(at_[k].alias)}; }
  // NUL-ended, lasting as long as the table is not changed.
  const char* alias_c_str(size_t k) const { return text_.data() + at_[k].alias; }
  // The alias kept for `host_name`, or "".
  std::string_view alias_of(std::string_view host_name) const;

  // A table's own text, kept as it lies: NUL-ended host names and aliases
  // in pairs from `from` on. A pair that `valid` refuses (host name, alias)
  // is left out, and so is a damaged end; the first entry of a host name
  // wins.
  template <typename Valid>
  void read(std::string text, size_t from, Valid valid) {
    text_ = std::move(text);
    at_.clear();
    for (size_t at = from;;) {
      const size_t name_end = text_.find('\0', at);
      if (name_end == std::string::npos) break;
      const size_t alias_end = text_.find('\0', name_end + 1);
      if (alias_end == std::string::npos) break;
      const std::string_view all(text_);
      if (valid(all.substr(at, name_end - at), all.substr(name_end + 1, alias_end - name_end - 1)))
        at_.push_back({static_cast<uint32_t>(at), static_cast<uint32_t>(name_end + 1)});
      at = alias_end + 1;
    }
    finish();
  }
  // Adds an entry at the end, for a table read in byte order; finish()
  // puts any out of order in their place, the first of a host name winning.
  void append(std::string_view host_name, std::string_view alias);
  void finish();
  // Keeps these aliases (any order), replacing those kept for their host names.
  void set(const std::vector<Entry>& entries);
  std::vector<Entry> entries() const {
    std::vector<Entry> out;
    out.reserve(size());
    for (size_t k = 0; k < size(); ++k) out.push_back((*this)[k]);
    return out;
  }
  friend bool operator==(const KeptAliases& a, const KeptAliases& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
      if (a[k].host_name != b[k].host_name || a[k].alias != b[k].alias) return false;
    return true;
  }
  // Drops the entry of a host name (one gone from its folder).
  void erase(std::string_view host_name) {
    erase_if([&](const Entry& e) { return e.host_name == host_name; });
  }
  template <typename Drop>
  void erase_if(Drop drop) {
    std::erase_if(at_, [&](const At& a) { return drop(Entry{text(a.host_name), text(a.alias)}); });
  }

 private:
  struct At {
    uint32_t host_name, alias;  // where each starts in text_
  };
  std::string_view text(uint32_t at) const { return text_.data() + at; }
  uint32_t add_text(std::string_view text);

  std::string text_;  // NUL-ended names
  std::vector<At> at_;
};

struct FolderShortNames {
  std::vector<ShortName> shown;    // each entry's short name, at its index
  std::vector<ShortName> aliases;  // each entry's alias (empty for none): kept, or made now
  std::vector<size_t> made;        // the entries whose alias was made now, in order
};

// The short names of one folder. `sorted_host_names` are all its entries'
// host names in byte order, `kept` the aliases shown for it before (an
// alias of a host name outside the listing is taken all the same). At the
// same index each entry gets its upper-case 8.3 name, or "" in the
// (practically unreachable) case that no free alias is left. No two are
// equal, and the same listing and table always give the same names:
//   1. an alias kept for a host name still there keeps naming it, whatever
//      else came or went: it is reserved even when its entry shows its
//      plain name again, and an entry made later that spells it literally
//      gets an alias of its own;
//   2. a name with a plain short name shows it (the first in sorted order
//      wins when two differ only in case);
//   3. every other name (a loser of 2 among them) shows its kept alias, or
//      gets the first free "BASE~N.EXT", in sorted order, its unusable
//      characters written as '_'. A name alone with its first six
//      characters so gets BASE~1. A spelling that lost characters always
//      takes a number, so that it never stands in for a real file of that
//      plain name made later.
FolderShortNames assign_short_names(const NameBlock& sorted_host_names, const KeptAliases& kept);
// Keeps in `kept` the aliases that `names` made for those host names.
void keep_made_aliases(const NameBlock& sorted_host_names, const FolderShortNames& names,
                       KeptAliases& kept);
// The short names of a folder with no aliases kept.
std::vector<std::string> assign_short_names(const std::vector<std::string>& sorted_host_names);

}  // namespace tq::platform
