// The alias table of a folder over any bytes, as a damaged or hostile table
// in the user's state folder may hold: what is read writes back and reads
// again as itself, and the short names a folder then shows stay one per
// host name, also when the table gives two host names one alias or names
// an alias after a file that spells it.
//
// Input: the table's bytes (for the folder /c).
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fuzz_check.h"
#include "platform/disk/alias_store.h"
#include "platform/disk/short_names.h"

using namespace tq::platform;

namespace {
constexpr const char* kFolder = "/c";
// A folder of more names only repeats what a smaller one tries.
constexpr size_t kMostNames = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const KeptAliases table = decode_alias_table(std::string(bytes), kFolder);
  for (const auto& [host_name, alias] : table.entries()) {
    TQ_FUZZ_CHECK(!host_name.empty() && host_name.find('/') == std::string::npos);
    TQ_FUZZ_CHECK(is_alias(alias));
  }
  TQ_FUZZ_CHECK(decode_alias_table(encode_alias_table(kFolder, table), kFolder) == table);
  TQ_FUZZ_CHECK(decode_alias_table(encode_alias_table("/other", table), kFolder).empty());

  // The folder: the table's host names and, as files of their own, the
  // aliases it keeps.
  std::set<std::string> names;
  for (const auto& [host_name, alias] : table.entries()) {
    if (names.size() >= kMostNames) break;
    names.emplace(host_name);
    names.emplace(alias);
  }
  const std::vector<std::string> sorted(names.begin(), names.end());
  const FolderShortNames shown = assign_short_names(NameBlock(sorted), table);
  TQ_FUZZ_CHECK(shown.shown.size() == sorted.size() && shown.aliases.size() == sorted.size());
  std::unordered_map<std::string, std::string> owner;  // short name or alias -> host name
  for (size_t k = 0; k < sorted.size(); ++k) {
    TQ_FUZZ_CHECK(!shown.shown[k].empty());
    for (const std::string_view view : {shown.shown[k].text(), shown.aliases[k].text()}) {
      const std::string name(view);
      if (name.empty()) continue;
      TQ_FUZZ_CHECK(fits_8_3(name));
      const auto [at, fresh] = owner.emplace(name, sorted[k]);
      TQ_FUZZ_CHECK(fresh || at->second == sorted[k]);
    }
  }
  return 0;
}
