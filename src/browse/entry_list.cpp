#include "browse/entry_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace tq::browse {

namespace {

constexpr std::array<std::string_view, 3> kProgramExtensions{"EXE", "COM", "BAT"};

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_program_extension(std::string_view ext) {
  return std::any_of(kProgramExtensions.begin(), kProgramExtensions.end(), [&](std::string_view p) {
    return ext.size() == p.size() && std::equal(ext.begin(), ext.end(), p.begin(),
                                                [](char a, char b) { return upper(a) == b; });
  });
}

// `N` bytes from `p` as one number, the first byte highest.
template <std::size_t N>
uint64_t big_endian(const char* p) {
  uint64_t value = 0;
  for (std::size_t k = 0; k < N; ++k) value = value << 8 | static_cast<uint8_t>(p[k]);
  return value;
}

}  // namespace

bool is_listed(const platform::DirEntry& entry) {
  if (entry.name == "." || entry.name == "..") return true;
  if (entry.attributes == platform::attr::kDirectory) return true;
  if (entry.host_executable) return true;
  const std::size_t dot = entry.name.find('.');
  return dot != std::string::npos &&
         is_program_extension(std::string_view(entry.name).substr(dot + 1));
}

void sort_entries(EntryList& entries) {
  // NUL-filled names compare byte by byte as unsigned values; the NUL after
  // a shorter name sorts it before every longer name it begins. The twelve
  // bytes a name can fill, read as two big-endian numbers, order alike, and
  // are sorted as numbers held side by side, then written back.
  struct Key {
    uint64_t high;
    uint32_t low;
  };
  std::vector<Key> keys;
  try {
    keys.reserve(entries.size());
  } catch (const std::bad_alloc&) {
    // No room beside the list: sorted where it lies, more slowly.
    std::sort(entries.begin(), entries.end(), [](const EntryName& a, const EntryName& b) {
      return std::memcmp(a.bytes.data(), b.bytes.data(), a.bytes.size()) < 0;
    });
    return;
  }
  for (const EntryName& e : entries)
    keys.push_back({big_endian<8>(e.c_str()), static_cast<uint32_t>(big_endian<4>(e.c_str() + 8))});
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  });
  for (size_t k = 0; k < keys.size(); ++k) {
    auto& e = entries[k].bytes;
    for (int b = 0; b < 8; ++b) e[b] = static_cast<char>(keys[k].high >> (56 - 8 * b));
    for (int b = 0; b < 4; ++b) e[8 + b] = static_cast<char>(keys[k].low >> (24 - 8 * b));
    e[12] = '\0';
  }
}

}  // namespace tq::browse
