#include "platform/disk/short_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>

#include "platform/cp437.h"

namespace tq::platform {
namespace {

constexpr size_t kBaseWidth = 8;
constexpr size_t kExtensionWidth = 3;
// Beyond this an alias would leave no character of its base.
constexpr int kLastAliasNumber = 999999;

// Lower-case letters of code page 437 above 7Fh and their capitals.
struct CasePair {
  uint8_t lower, upper;
};
constexpr std::array<CasePair, 8> kAccentedCase{{
    {0x81, 0x9A},  // u diaeresis
    {0x82, 0x90},  // e acute
    {0x84, 0x8E},  // a diaeresis
    {0x86, 0x8F},  // a ring
    {0x87, 0x80},  // c cedilla
    {0x91, 0x92},  // ae
    {0x94, 0x99},  // o diaeresis
    {0xA4, 0xA5},  // n tilde
}};

// ASCII punctuation that DOS allows in a name.
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~";

// How each ASCII byte stands in a DOS name: in upper case, or 0 where DOS
// forbids it. A host name is mostly ASCII, spelled through this alone.
constexpr std::array<char, 0x80> kAsciiInName = [] {
  std::array<char, 0x80> table{};
  for (int c = 0; c < 0x80; ++c) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') ||
                         kNamePunctuation.find(static_cast<char>(c)) != std::string_view::npos;
    if (allowed) table[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return table;
}();

// Splits at the dot; false when there is more than one, or a part is too long
// or empty where it may not be.
bool split_8_3(std::string_view name, std::string_view& base, std::string_view& ext) {
  const auto dot = name.find('.');
  base = name.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (ext.find('.') != std::string_view::npos) return false;
  if (base.empty() || base.size() > kBaseWidth || ext.size() > kExtensionWidth) return false;
  return dot == std::string_view::npos || !ext.empty();
}

template <typename Allowed>
bool all_of_chars(std::string_view part, Allowed allowed) {
  return std::all_of(part.begin(), part.end(),
                     [&](char c) { return allowed(static_cast<uint8_t>(c)); });
}

// Lays one field out blank-padded, '*' filling the rest with '?'.
void lay_out_field(std::string_view part, char* field, size_t width) {
  for (size_t k = 0; k < part.size() && k < width; ++k) {
    if (part[k] == '*') {
      std::fill(field + k, field + width, '?');
      return;
    }
    field[k] = static_cast<char>(dos_upper(static_cast<uint8_t>(part[k])));
  }
}

std::array<char, 11> field_form(std::string_view name) {
  std::array<char, 11> form;
  form.fill(' ');
  if (name == "." || name == "..") {
    std::copy(name.begin(), name.end(), form.begin());
    return form;
  }
  const auto dot = name.find('.');
  lay_out_field(name.substr(0, dot), form.data(), kBaseWidth);
  if (dot != std::string_view::npos)
    lay_out_field(name.substr(dot + 1), form.data() + kBaseWidth, kExtensionWidth);
  return form;
}

// Decodes one UTF-8 sequence at `at`; an invalid byte decodes as U+FFFD and
// is skipped alone, so every host name yields some spelling.
char32_t next_code_point(std::string_view text, size_t& at) {
  const auto lead = static_cast<uint8_t>(text[at]);
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[at + k]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  at += length;
  return cp;
}

// A host name as DOS would spell it, and how it can become a short name.
struct Spelling {
  std::string base, ext;  // upper case, every unusable character as '_'
  bool exact = true;      // nothing had to be replaced, dropped or moved
  bool hidden = false;    // a leading dot: never shown under its own name
};

Spelling spell(std::string_view host_name) {
  std::string dos;
  dos.reserve(host_name.size());
  Spelling s;
  for (size_t at = 0; at < host_name.size();) {
    const auto byte = static_cast<uint8_t>(host_name[at]);
    if (byte < 0x80 && byte != '.') {
      const char in_name = kAsciiInName[byte];
      dos += in_name ? in_name : '_';
      s.exact = s.exact && in_name;
      ++at;
      continue;
    }
    const char32_t cp = next_code_point(host_name, at);
    if (cp == U'.') {
      dos += '.';
      continue;
    }
    const uint8_t ch = unicode_to_cp437(cp);
    if (ch == 0 || !is_dos_name_char(ch)) {
      dos += '_';
      s.exact = false;
    } else {
      dos += static_cast<char>(dos_upper(ch));
    }
  }
  const auto first = dos.find_first_not_of('.');
  s.hidden = first != 0;
  dos.erase(0, std::min(first, dos.size()));
  const auto dot = dos.rfind('.');
  if (dot != std::string::npos) {
    s.ext.assign(dos, dot + 1);
    if (s.ext.empty()) s.exact = false;  // a trailing dot
    dos.resize(dot);
  }
  s.base = std::move(dos);
  if (s.base.find('.') != std::string::npos) {  // only the last dot starts the extension
    std::replace(s.base.begin(), s.base.end(), '.', '_');
    s.exact = false;
  }
  return s;
}

std::string joined(std::string_view base, std::string_view ext) {
  std::string name(base);
  if (!ext.empty()) (name += '.') += ext;
  return name;
}

// More characters (UTF-8 sequences) than an 8.3 name holds.
bool too_long_for_8_3(std::string_view host_name) {
  constexpr size_t kMostCharacters = kBaseWidth + 1 + kExtensionWidth;
  size_t characters = 0;
  for (const char c : host_name)
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80 && ++characters > kMostCharacters) return true;
  return false;
}

bool fits_fields(const Spelling& s) {
  return !s.base.empty() && s.base.size() <= kBaseWidth && s.ext.size() <= kExtensionWidth;
}

// Where the names of one folder's assignment lie, by a number each: the
// aliases of the kept table, and the short names and aliases given.
class NameSources {
 public:
  NameSources(const KeptAliases& kept, const FolderShortNames& given) : kept_(kept), given_(given) {}
  static uint32_t kept(size_t k) { return static_cast<uint32_t>(k << 2); }
  static uint32_t shown(size_t k) { return static_cast<uint32_t>(k << 2 | 1); }
  static uint32_t alias(size_t k) { return static_cast<uint32_t>(k << 2 | 2); }
  std::string_view text(uint32_t id) const {
    const size_t k = id >> 2;
    switch (id & 3) {
      case 0:
        return kept_[k].alias;
      case 1:
        return given_.shown[k].text();
      default:
        return given_.aliases[k].text();
    }
  }

 private:
  const KeptAliases& kept_;
  const FolderShortNames& given_;
};

// The names of a whole folder at once, each by its number in the sources
// (whose names never change once taken): open addressing in one array, so
// that a big folder's names cost four bytes a slot and no allocation each.
class NameSet {
 public:
  NameSet(size_t expected, const NameSources& sources) : sources_(sources) {
    grow(std::bit_ceil(std::max<size_t>(16, expected * 2)));
  }

  bool contains(std::string_view name) const { return slots_[slot_of(name)] != kEmpty; }
  // False when the name was there already. Names are never empty.
  bool insert(uint32_t id) {
    uint32_t& slot = slots_[slot_of(sources_.text(id))];
    if (slot != kEmpty) return false;
    slot = id;
    if (++size_ * 2 > slots_.size()) grow(slots_.size() * 2);
    return true;
  }
  size_t size() const { return size_; }

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  // The slot holding `name`, or the empty one where it would go.
  size_t slot_of(std::string_view name) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = std::hash<std::string_view>{}(name) & mask;; at = (at + 1) & mask)
      if (slots_[at] == kEmpty || sources_.text(slots_[at]) == name) return at;
  }
  void grow(size_t slots) {
    std::vector<uint32_t> old(slots, kEmpty);
    old.swap(slots_);
    for (const uint32_t id : old)
      if (id != kEmpty) slots_[slot_of(sources_.text(id))] = id;
  }

  const NameSources& sources_;
  std::vector<uint32_t> slots_;
  size_t size_ = 0;
};

// Hands out "BASE~N.EXT" aliases against the names already taken. Aliases
// whose bases agree in the first six characters share one counter: their
// candidates for every N are the same text, so none below it can be free.
class AliasMaker {
 public:
  AliasMaker(NameSet& taken, std::vector<ShortName>& aliases) : taken_(taken), aliases_(aliases) {}

  // The first free alias for `s`, put in entry k's place among the aliases
  // and taken; false when none is left.
  bool make(const Spelling& s, size_t k) {
    const std::string_view base = s.base.empty() ? std::string_view("_") : s.base;
    const std::string_view ext = std::string_view(s.ext).substr(0, kExtensionWidth);
    int& n = next_[joined(base.substr(0, kBaseWidth - 2), ext)];
    std::string candidate;
    for (n = std::max(n, 1); n <= kLastAliasNumber; ++n) {
      const std::string number = std::to_string(n);
      candidate.assign(base.substr(0, kBaseWidth - 1 - number.size()));
      (candidate += '~') += number;
      if (!ext.empty()) (candidate += '.') += ext;
      if (taken_.contains(candidate)) continue;
      ++n;
      aliases_[k] = ShortName(candidate);
      taken_.insert(NameSources::alias(k));
      return true;
    }
    return false;
  }

 private:
  NameSet& taken_;
  std::vector<ShortName>& aliases_;
  std::unordered_map<std::string, int> next_;
};

}  // namespace

uint8_t dos_upper(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 'a' + 'A');
  if (ch < 0x80) return ch;
  for (const auto& pair : kAccentedCase)
    if (pair.lower == ch) return pair.upper;
  return ch;
}

std::string dos_upper(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(dos_upper(static_cast<uint8_t>(c)));
  return out;
}

bool is_dos_name_char(uint8_t ch) {
  return ch >= 0x80 || kAsciiInName[ch] != 0;
}

bool fits_8_3(std::string_view name) {
  std::string_view base, ext;
  if (!split_8_3(name, base, ext)) return false;
  const auto ok = [](uint8_t ch) { return is_dos_name_char(ch); };
  return all_of_chars(base, ok) && all_of_chars(ext, ok);
}

bool is_dos_mask(std::string_view mask) {
  std::string_view base, ext;
  if (!split_8_3(mask, base, ext)) return false;
  const auto ok = [](uint8_t ch) { return ch == '?' || ch == '*' || is_dos_name_char(ch); };
  return all_of_chars(base, ok) && all_of_chars(ext, ok);
}

bool mask_matches(std::string_view mask, std::string_view name) {
  const auto m = field_form(mask);
  const auto n = field_form(name);
  for (size_t k = 0; k < m.size(); ++k)
    if (m[k] != '?' && m[k] != n[k]) return false;
  return true;
}

std::string dos_name_to_host(std::string_view dos_name) {
  std::string host;
  for (char c : dos_name) host += cp437_to_utf8(static_cast<uint8_t>(c));
  return host;
}

std::string plain_short_name(std::string_view host_name) {
  const Spelling s = spell(host_name);
  if (!s.exact || s.hidden || !fits_fields(s)) return {};
  return joined(s.base, s.ext);
}

bool is_alias(std::string_view name) {
  return name.find('~') != std::string_view::npos && fits_8_3(name) &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return dos_upper(static_cast<uint8_t>(c)) == static_cast<uint8_t>(c);
         });
}

ShortName::ShortName(std::string_view name) {
  std::copy_n(name.begin(), std::min(name.size(), bytes.size() - 1), bytes.begin());
}

KeptAliases::KeptAliases(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) append(e.host_name, e.alias);
  finish();
}

uint32_t KeptAliases::add_text(std::string_view text) {
  const auto at = static_cast<uint32_t>(text_.size());
  (text_ += text) += '\0';
  return at;
}

std::string_view KeptAliases::alias_of(std::string_view host_name) const {
  const auto it = std::lower_bound(at_.begin(), at_.end(), host_name,
                                   [&](const At& a, std::string_view name) {
                                     return text(a.host_name) < name;
                                   });
  return it != at_.end() && text(it->host_name) == host_name ? text(it->alias) : std::string_view{};
}

void KeptAliases::append(std::string_view host_name, std::string_view alias) {
  const uint32_t name_at = add_text(host_name);
  at_.push_back({name_at, add_text(alias)});
}

void KeptAliases::finish() {
  const auto by_name = [&](const At& a, const At& b) { return text(a.host_name) < text(b.host_name); };
  if (std::is_sorted(at_.begin(), at_.end(), by_name) &&
      std::adjacent_find(at_.begin(), at_.end(), [&](const At& a, const At& b) {
        return text(a.host_name) == text(b.host_name);
      }) == at_.end())
    return;
  std::stable_sort(at_.begin(), at_.end(), by_name);
  at_.erase(std::unique(at_.begin(), at_.end(),
                        [&](const At& a, const At& b) {
                          return text(a.host_name) == text(b.host_name);
                        }),
            at_.end());
}

void KeptAliases::set(const std::vector<Entry>& entries) {
  std::vector<At> added;
  added.reserve(entries.size());
  for (const Entry& e : entries) {
    const uint32_t name_at = add_text(e.host_name);
    added.push_back({name_at, add_text(e.alias)});
  }
  const auto by_name = [&](const At& a, const At& b) { return text(a.host_name) < text(b.host_name); };
  // The last of a host name among the new ones wins, and a new one wins over the kept.
  std::stable_sort(added.begin(), added.end(), by_name);
  std::vector<At> merged;
  merged.reserve(at_.size() + added.size());
  size_t old = 0;
  for (size_t k = 0; k < added.size(); ++k) {
    if (k + 1 < added.size() && !by_name(added[k], added[k + 1])) continue;
    while (old < at_.size() && by_name(at_[old], added[k])) merged.push_back(at_[old++]);
    if (old < at_.size() && !by_name(added[k], at_[old])) ++old;
    merged.push_back(added[k]);
  }
  merged.insert(merged.end(), at_.begin() + static_cast<std::ptrdiff_t>(old), at_.end());
  at_ = std::move(merged);
}

FolderShortNames assign_short_names(const NameBlock& sorted_host_names, const KeptAliases& kept) {
  const size_t count = sorted_host_names.size();
  FolderShortNames out;
  out.shown.resize(count);
  out.aliases.resize(count);
  // Every name given so far, where it lies: kept aliases, plain names, new
  // aliases (the two vectors above are not resized again).
  const NameSources sources(kept, out);
  NameSet taken(count + kept.size(), sources);

  // 1. What was shown before keeps naming its host name; a doubled or
  //    damaged entry of the table is no alias. The aliases of host names
  //    outside the listing (made since it was read) are taken as well.
  // Both are in byte order: one walk pairs them.
  size_t at = 0;
  for (size_t k = 0; k < count && at < kept.size(); ++k) {
    const std::string_view host_name = sorted_host_names[k];
    while (at < kept.size() && kept[at].host_name < host_name) ++at;
    if (at == kept.size() || kept[at].host_name != host_name) continue;
    if (is_alias(kept[at].alias) && taken.insert(NameSources::kept(at)))
      out.aliases[k] = ShortName(kept[at].alias);
    ++at;
  }
  if (taken.size() < kept.size())
    for (size_t k = 0; k < kept.size(); ++k)
      if (is_alias(kept[k].alias)) taken.insert(NameSources::kept(k));
  // 2. Plain names, the first in byte order of a spelling winning. A name of
  //    more than twelve characters has none, and one with its alias kept
  //    needs no spelling for a new one.
  std::string name;
  for (size_t k = 0; k < count; ++k) {
    if (!out.aliases[k].empty() && too_long_for_8_3(sorted_host_names[k])) continue;
    const Spelling s = spell(sorted_host_names[k]);
    if (!s.exact || s.hidden || !fits_fields(s)) continue;
    name = joined(s.base, s.ext);
    if (taken.contains(name)) continue;
    out.shown[k] = ShortName(name);
    taken.insert(NameSources::shown(k));
  }
  // 3. The rest: the alias kept, else a new one. Their spellings are made
  //    again here rather than kept from 2 for every entry.
  AliasMaker aliases(taken, out.aliases);
  for (size_t k = 0; k < count; ++k) {
    if (!out.shown[k].empty()) continue;
    if (out.aliases[k].empty() && aliases.make(spell(sorted_host_names[k]), k))
      out.made.push_back(k);
    out.shown[k] = out.aliases[k];
  }
  return out;
}

void keep_made_aliases(const NameBlock& sorted_host_names, const FolderShortNames& names,
                       KeptAliases& kept) {
  std::vector<KeptAliases::Entry> made;
  made.reserve(names.made.size());
  for (const size_t k : names.made) made.push_back({sorted_host_names[k], names.aliases[k].text()});
  kept.set(made);
}

std::vector<std::string> assign_short_names(const std::vector<std::string>& sorted_host_names) {
  std::vector<std::string> shown;
  for (const ShortName& n : assign_short_names(NameBlock(sorted_host_names), KeptAliases{}).shown)
    shown.emplace_back(n.text());
  return shown;
}

}  // namespace tq::platform
