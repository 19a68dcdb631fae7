#include "browse/entry_list.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

bool is_listed(const platform::DirEntry& entry) {
  if (entry.name == "." || entry.name == "..") return true;
  if (entry.attributes == platform::attr::kDirectory) return true;
  const std::size_t dot = entry.name.find('.');
  return dot != std::string::npos &&
         is_program_extension(std::string_view(entry.name).substr(dot + 1));
}

EntryName entry_name(std::string_view name) {
  EntryName out{};
  std::copy_n(name.begin(), std::min(name.size(), out.size() - 1), out.begin());
  return out;
}

std::string_view name_text(const EntryName& name) {
  return {name.data(), ::strnlen(name.data(), name.size())};
}

void sort_entries(EntryList& entries) {
  // NUL-filled names compare byte by byte as unsigned values; the NUL after
  // a shorter name sorts it before every longer name it begins.
  std::sort(entries.begin(), entries.end(), [](const EntryName& a, const EntryName& b) {
    return std::memcmp(a.data(), b.data(), a.size()) < 0;
  });
}

}  // namespace tq::browse
