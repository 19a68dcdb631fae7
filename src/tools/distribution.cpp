/*
 * Locates the folder of the programs by trying fixed places relative to the executable's own
 * folder, and words the message for when none fits.
 */
#include "tools/distribution.h"

#include <filesystem>
#include <system_error>

namespace tq::tools {

namespace {

namespace fs = std::filesystem;

// A folder is the distribution when the menu program is in it.
constexpr const char* kMarker = "TQMENU.EXE";

}  // namespace

std::vector<std::string> distribution_candidates(const std::string& tqm_folder) {
  const fs::path here(tqm_folder);
  // The order carries meaning, as find_distribution takes any index above 0 as installed. For
  // /usr/bin the second is /usr/lib/tqmenu; a trailing slash would make parent_path only strip the
  // slash.
  return {(here / "dist").string(), (here.parent_path() / "lib" / "tqmenu").string()};
}

std::optional<Distribution> find_distribution(const std::string& tqm_folder,
                                              std::vector<std::string>& looked) {
  looked = distribution_candidates(tqm_folder);
  for (size_t k = 0; k < looked.size(); ++k) {
    std::error_code ec;
    // With an error code, an unreadable folder counts as no match instead of throwing.
    if (fs::is_regular_file(fs::path(looked[k]) / kMarker, ec)) return Distribution{looked[k], k > 0};
  }
  return std::nullopt;
}

std::string own_folder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Falls back to the current directory when the link cannot be read.
  return ec ? fs::current_path(ec).string() : self.parent_path().string();
}

std::string not_found_message(const std::vector<std::string>& looked) {
  std::string text = "cannot find the menu system's programs (";
  text += kMarker;
  text += "); looked in ";
  for (size_t k = 0; k < looked.size(); ++k) {
    if (k > 0) text += k + 1 == looked.size() ? " and " : ", ";
    text += looked[k];
  }
  return text;
}

}  // namespace tq::tools
