// The installation on the sim machine: a distribution on drive A: that
// setup runs from (A:\SETUP.EXE, A:\ current), the user's drives beside it,
// and the keys that walk the installation's questions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "setup_rig.h"

namespace tq::setup::tests {

// The distribution's files by name, bytes as they are: every byte value,
// CR LF and 1Ah inside, so that only a copy of the plain bytes matches.
using Files = std::vector<std::pair<std::string, std::string>>;
Files distribution();

struct InstallRig {
  // `drives` besides A: ("C", "CD").
  explicit InstallRig(std::string_view drives = "C");

  SetupRig r;

  // The host-relative path under a drive ("TQMENU/TQM.DAT").
  std::optional<std::string> file(std::string_view relative, char drive = 'C') const {
    return r.rig.file_bytes(relative, drive);
  }
  void put(std::string_view relative, std::string_view bytes, char drive = 'C') const {
    r.rig.put_file(relative, bytes, drive);
  }
  // The names in a host folder under a drive, sorted; hidden ones included.
  std::vector<std::string> names_in(std::string_view relative, char drive = 'C') const;

  // "Install to hard drive ", then the path: the default when `path` is
  // empty, else the default deleted and `path` typed; then Enter and "y".
  void start(std::string_view path = "");
  // The cells of the progress bar, columns 14 to 66: '#' full, '|' half,
  // '.' neither.
  std::string bar() const;
};

// The five lines of TQM.BAT for a directory, as DOS text.
std::string loader_batch(std::string_view drive_line, std::string_view cd_line);

}  // namespace tq::setup::tests
