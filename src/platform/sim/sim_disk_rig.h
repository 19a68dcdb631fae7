// A whole machine with drives and a loader on the sim host, for program
// tests: temporary host folders mapped as drives (C: by default), a Disk
// over them and the sim loader, attached to the machine. The folders are
// removed when the rig goes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <memory>
#include <vector>

#include "platform/disk/disk.h"
#include "platform/machine.h"
#include "platform/sim/failing_host_fs.h"
#include "platform/sim/screen_dump.h"
#include "platform/sim/sim_exec.h"
#include "platform/sim/sim_host.h"

namespace tq::platform::sim {

// A fresh folder under the system's temporary folder, removed with all it
// holds at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct SimDiskRig {
  // One folder per letter of `drives` ("C", "CD"), each mapped as that drive.
  // The screen starts in the colour text mode, C:\ is the current directory.
  explicit SimDiskRig(std::string_view drives = "C");

  TempFolder folder;
  SimHost host;
  SharedState state;
  Machine machine{host, state};
  // Under the disk: fails a chosen write, flush, close or rename on request.
  std::shared_ptr<FailingHostFs> host_fs = std::make_shared<FailingHostFs>();
  Disk disk;
  SimExec exec{machine};

  // The host folder of a drive letter.
  std::string host_folder(char drive = 'C') const;
  // Writes a file under a drive's folder by its host-relative path
  // ("TQMENU/TQM.DAT"), making the folders on the way; bytes as given.
  void put_file(std::string_view relative, std::string_view bytes, char drive = 'C') const;
  // The bytes of such a file, or nothing when it is missing.
  std::optional<std::string> file_bytes(std::string_view relative, char drive = 'C') const;
  // The temporary files of rewrites left anywhere on the drives, by their
  // paths under the rig's folder.
  std::vector<std::string> temporary_files() const;

  // Runs `program` until it returns or the script runs out while it waits
  // for input. True when the script ran out.
  bool run(const std::function<void()>& program);

  std::string dump(int from_row = 1, int to_row = 25) const {
    return dump_screen(machine.video, from_row, to_row);
  }

 private:
  static DriveMap map_of(const std::string& root, std::string_view drives);
};

}  // namespace tq::platform::sim
