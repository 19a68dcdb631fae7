// The short names of a folder of any host names, and masks over them. Each
// short name is an upper-case 8.3 name, no two alike; a name that fits 8.3
// in plain ASCII keeps its own spelling unless a name before it in the
// listing differs only in case; a short name written to the host (as a DOS
// program creates a file) reads back as itself. A mask matches by fields:
// a name matches itself in any case, '?' in any place and '*' at the end of
// a field still match, and "*.*" matches everything.
//
// The folder also lives a history: each name of the input is added to it in
// turn (or, when it begins with byte 01h, the rest of it removed), with the
// aliases of each listing kept for the next, as the disk keeps them. An
// alias once shown names its host name in every later listing while that
// host name is there, and never two host names at once.
//
// Input: host names separated by '/' or NUL, which no host name holds. The
// bytes of the input also pick the places the masks put '?' in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fuzz_check.h"
#include "platform/disk/short_names.h"

using namespace tq::platform;

namespace {

constexpr char kRemove = '\x01';
// Beyond this many steps a history only repeats what shorter ones try.
constexpr size_t kMostSteps = 48;

std::vector<std::string> pieces_of(std::string_view text) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '/' && text[i] != '\0') continue;
    if (i > start) names.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  return names;
}

std::vector<std::string> host_names_of(std::string_view text) {
  std::vector<std::string> names = pieces_of(text);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool is_plain_ascii(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
}

std::string lower_ascii(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void check_masks(const std::string& name, uint32_t places) {
  TQ_FUZZ_CHECK(mask_matches(name, name));
  TQ_FUZZ_CHECK(mask_matches(lower_ascii(name), name));
  TQ_FUZZ_CHECK(mask_matches("*.*", name));
  TQ_FUZZ_CHECK(mask_matches("????????.???", name));
  const size_t dot = name.find('.');
  TQ_FUZZ_CHECK(mask_matches("*", name) == (dot == std::string::npos));

  std::string wild = name;
  for (size_t k = 0; k < wild.size() && k < 32; ++k)
    if (wild[k] != '.' && (places >> k) & 1) wild[k] = '?';
  TQ_FUZZ_CHECK(is_dos_mask(wild));
  TQ_FUZZ_CHECK(mask_matches(wild, name));
  // The base cut short by a '*' at the place the bits say.
  const size_t base_length = std::min(name.size(), dot);
  const std::string starred = name.substr(0, places % base_length) + "*" + name.substr(base_length);
  TQ_FUZZ_CHECK(is_dos_mask(starred));
  TQ_FUZZ_CHECK(mask_matches(starred, name));
}

void check_history(std::string_view text) {
  std::set<std::string> folder;
  KeptAliases kept;
  std::map<std::string, std::string> alias_of;  // host name -> alias shown for it
  size_t steps = 0;
  for (const std::string& piece : pieces_of(text)) {
    if (++steps > kMostSteps) break;
    if (piece[0] == kRemove) {
      folder.erase(piece.substr(1));
      alias_of.erase(piece.substr(1));
      kept.erase(piece.substr(1));  // as the disk drops the entry of a name gone
    } else {
      folder.insert(piece);
    }
    const std::vector<std::string> sorted(folder.begin(), folder.end());
    const NameBlock block(sorted);
    const FolderShortNames names = assign_short_names(block, kept);
    keep_made_aliases(block, names, kept);
    std::unordered_map<std::string, std::string> owner;  // short name or alias -> host name
    for (size_t k = 0; k < sorted.size(); ++k)
      for (const std::string_view view : {names.shown[k].text(), names.aliases[k].text()}) {
        const std::string name(view);
        if (name.empty()) continue;
        TQ_FUZZ_CHECK(fits_8_3(name));
        const auto [at, fresh] = owner.emplace(name, sorted[k]);
        TQ_FUZZ_CHECK(fresh || at->second == sorted[k]);
      }
    for (const auto& [host, alias] : alias_of) TQ_FUZZ_CHECK(owner[alias] == host);
    for (size_t k = 0; k < sorted.size(); ++k)
      if (!names.aliases[k].empty()) alias_of.emplace(sorted[k], names.aliases[k].text());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> hosts = host_names_of(text);
  const std::vector<std::string> shorts = assign_short_names(hosts);
  TQ_FUZZ_CHECK(shorts.size() == hosts.size());
  TQ_FUZZ_CHECK(assign_short_names(hosts) == shorts);
  check_history(text);

  uint32_t places = 0;
  for (size_t i = 0; i < size; ++i) places = places * 31 + data[i];

  std::unordered_set<std::string> seen, folded_ascii;
  for (size_t k = 0; k < hosts.size(); ++k) {
    const std::string& name = shorts[k];
    TQ_FUZZ_CHECK(!name.empty());  // thousands of aliases are left for a folder this small
    TQ_FUZZ_CHECK(fits_8_3(name));
    TQ_FUZZ_CHECK(dos_upper(name) == name);
    TQ_FUZZ_CHECK(seen.insert(name).second);

    const std::string& host = hosts[k];
    if (is_plain_ascii(host) && fits_8_3(host) && folded_ascii.insert(dos_upper(host)).second)
      TQ_FUZZ_CHECK(name == dos_upper(host));

    if (k < 16) {
      TQ_FUZZ_CHECK(assign_short_names({dos_name_to_host(name)}) == std::vector{name});
      check_masks(name, places + static_cast<uint32_t>(k));
    }
  }
  return 0;
}
