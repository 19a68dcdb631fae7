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

// Views of names, for a whole folder at once: open addressing in one array,
// so that a big folder's names cost no allocation each.
class NameSet {
 public:
  explicit NameSet(size_t expected) { grow(std::bit_ceil(std::max<size_t>(16, expected * 2))); }

  bool contains(std::string_view name) const { return !slots_[slot_of(name)].empty(); }
  // False when the name was there already. Names are never empty.
  bool insert(std::string_view name) {
    std::string_view& slot = slots_[slot_of(name)];
    if (!slot.empty()) return false;
    slot = name;
    if (++size_ * 2 > slots_.size()) grow(slots_.size() * 2);
    return true;
  }
  size_t size() const { return size_; }

 private:
  // The slot holding `name`, or the empty one where it would go.
  size_t slot_of(std::string_view name) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = std::hash<std::string_view>{}(name) & mask;; at = (at + 1) & mask)
      if (slots_[at].empty() || slots_[at] == name) return at;
  }
  void grow(size_t slots) {
    std::vector<std::string_view> old(slots);
    old.swap(slots_);
    for (const std::string_view name : old)
      if (!name.empty()) slots_[slot_of(name)] = name;
  }

  std::vector<std::string_view> slots_;
  size_t size_ = 0;
};

// Hands out "BASE~N.EXT" aliases against the names already taken. Aliases
// whose bases agree in the first six characters share one counter: their
// candidates for every N are the same text, so none below it can be free.
class AliasMaker {
 public:
  // `taken` holds views of names that outlive the maker.
  explicit AliasMaker(NameSet& taken) : taken_(taken) {}

  // The first free alias for `s`, put in `into` (which must outlive the
  // maker) and taken; false when none is left.
  bool make(const Spelling& s, std::string& into) {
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
      into = std::move(candidate);
      taken_.insert(into);
      return true;
    }
    return false;
  }

 private:
  NameSet& taken_;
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

FolderShortNames assign_short_names(const std::vector<std::string>& sorted_host_names,
                                    const KeptAliases& kept) {
  const size_t count = sorted_host_names.size();
  FolderShortNames out;
  out.shown.resize(count);
  out.aliases.resize(count);
  // Views of every name given so far: kept aliases, plain names, new aliases.
  NameSet taken(count + kept.size());

  // 1. What was shown before keeps naming its host name; a doubled or
  //    damaged entry of the table is no alias. The aliases of host names
  //    outside the listing (made since it was read) are taken as well.
  // Both are in byte order: one walk pairs them.
  auto it = kept.begin();
  for (size_t k = 0; k < count && it != kept.end(); ++k) {
    while (it != kept.end() && it->first < sorted_host_names[k]) ++it;
    if (it == kept.end() || it->first != sorted_host_names[k]) continue;
    if (is_alias(it->second) && taken.insert(it->second)) out.aliases[k] = it->second;
    ++it;
  }
  if (taken.size() < kept.size())
    for (const auto& [host_name, alias] : kept)
      if (is_alias(alias)) taken.insert(alias);
  // 2. Plain names, the first in byte order of a spelling winning. A name of
  //    more than twelve characters has none, and one with its alias kept
  //    needs no spelling for a new one.
  std::vector<Spelling> spellings(count);
  std::string name;
  for (size_t k = 0; k < count; ++k) {
    if (!out.aliases[k].empty() && too_long_for_8_3(sorted_host_names[k])) continue;
    Spelling& s = spellings[k] = spell(sorted_host_names[k]);
    if (!s.exact || s.hidden || !fits_fields(s)) continue;
    name = joined(s.base, s.ext);
    if (taken.contains(name)) continue;
    out.shown[k] = std::move(name);
    taken.insert(out.shown[k]);
  }
  // 3. The rest: the alias kept, else a new one.
  AliasMaker aliases(taken);
  for (size_t k = 0; k < count; ++k) {
    if (!out.shown[k].empty()) continue;
    if (out.aliases[k].empty() && aliases.make(spellings[k], out.aliases[k])) out.made.push_back(k);
    out.shown[k] = out.aliases[k];
  }
  return out;
}

std::vector<std::string> assign_short_names(const std::vector<std::string>& sorted_host_names) {
  return assign_short_names(sorted_host_names, KeptAliases{}).shown;
}

}  // namespace tq::platform
