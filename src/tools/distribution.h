// Where tqm finds the distribution: the folder of the programs and data
// files that the installation copies (TQMENU.EXE, SETUP.EXE, ...).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tq::tools {

struct Distribution {
  std::string folder;  // host path, no trailing slash
  // Installed (<prefix>/bin/tqm with <prefix>/lib/tqmenu) rather than in
  // the build it was made in (<build>/tqm with <build>/dist).
  bool installed = false;
};

// The folders a tqm at `tqm_folder` (the folder of its executable) looks
// in, in order: <build>/dist beside a tqm of a build, then
// <prefix>/lib/tqmenu for an installed one.
std::vector<std::string> distribution_candidates(const std::string& tqm_folder);

// The first candidate that holds TQMENU.EXE. Nothing when none does; then
// `looked` holds every folder tried, for the message.
std::optional<Distribution> find_distribution(const std::string& tqm_folder,
                                              std::vector<std::string>& looked);

// The folder of the running tqm executable.
std::string own_folder();

// One line for standard error: where tqm looked for its distribution.
std::string not_found_message(const std::vector<std::string>& looked);

}  // namespace tq::tools
