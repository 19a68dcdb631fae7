// The temporary files of rewrites whose writer ended between writing and
// renaming (a crash, a kill): named "<prefix><pid>.<n>" by the writer, they
// are taken away by a later writer in the same folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/disk/host_dir.h"

namespace tq::platform {

// Removes from `folder` the files named `prefix`, a process number, "." and
// a serial number whose process does not run here (this one's are kept)
// and that nothing has written to for a minute: a writer on another
// machine sharing the folder has process numbers of its own. Anything else,
// and every failure, is left as it is.
void remove_abandoned_temporaries(HostFs& host, const std::string& folder, std::string_view prefix);

}  // namespace tq::platform
