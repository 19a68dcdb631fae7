// Where a program starts on the drives.
#pragma once

namespace tq::platform {
class Disk;
}

namespace tq::platform::runtime {

// The current drive and directories the parent handed down (TQ_DRIVE,
// TQ_CWD). False when there were none.
bool take_dos_view_from_environment(Disk& disk);

// Whether the process stands in the host folder of the current DOS
// directory (not so when a host shell in between has moved elsewhere).
bool stands_in_current_directory(Disk& disk);

// The DOS path of the host folder the process stands in, when that lies on a
// drive; otherwise the disk stays as it is. False in that case.
bool enter_host_folder(Disk& disk);

}  // namespace tq::platform::runtime
