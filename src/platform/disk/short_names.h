// 8.3 names as DOS sees them: which names fit, DOS upper case, search masks,
// and the short names a folder of host names shows.
//
// Pure functions over text; DOS names are code page 437 bytes, host names
// UTF-8. Nothing here touches the host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <map>
#include <vector>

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

// The aliases a folder has shown so far: host name -> alias, in the byte
// order of the host names, as a listing is.
using KeptAliases = std::map<std::string, std::string>;

struct FolderShortNames {
  std::vector<std::string> shown;    // each entry's short name, at its index
  std::vector<std::string> aliases;  // each entry's alias ("" for none): kept, or made now
  std::vector<size_t> made;          // the entries whose alias was made now, in order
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
FolderShortNames assign_short_names(const std::vector<std::string>& sorted_host_names,
                                    const KeptAliases& kept);
// The short names of a folder with no aliases kept.
std::vector<std::string> assign_short_names(const std::vector<std::string>& sorted_host_names);

}  // namespace tq::platform
