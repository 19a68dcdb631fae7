/*
 * Builds a machine over real temporary folders and looks at those folders from the host's side.
 * The constructor makes a subfolder for each drive letter, hands the map to the disk and then
 * attaches disk and loader to the machine. put_file and file_bytes go straight to the host files,
 * past the disk and its planned failures.
 */
#include "platform/sim/sim_disk_rig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace tq::platform::sim {

namespace fs = std::filesystem;

// How the disk names the file of a rewrite in progress.
constexpr std::string_view kTemporaryPrefix = ".tqtmp.";

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "tqmenu-test-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp writes the final name over the X characters in place, so it needs a writable buffer
  // that ends in a zero.
  name.push_back('\0');
  if (!::mkdtemp(name.data())) throw std::runtime_error("no temporary folder");
  path_ = name.data();
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Folders a test made read-only must not stop the removal.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

DriveMap SimDiskRig::map_of(const std::string& root, std::string_view drives) {
  DriveMap map;
  for (char letter : drives) {
    const auto dir = fs::path(root) / std::string(1, letter);
    fs::create_directories(dir);
    map[letter] = dir.string();
  }
  return map;
}

// folder and host_fs are declared before disk, so both exist when disk is built from them; moving
// them below it would break this. The folder also goes last, after the disk over it.
SimDiskRig::SimDiskRig(std::string_view drives) : disk(map_of(folder.path(), drives), host_fs) {
  machine.attach(disk, exec);
  machine.video.set_text_mode();
}

std::string SimDiskRig::host_folder(char drive) const {
  return (fs::path(folder.path()) / std::string(1, drive)).string();
}

void SimDiskRig::put_file(std::string_view relative, std::string_view bytes, char drive) const {
  const auto path = fs::path(host_folder(drive)) / relative;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> SimDiskRig::file_bytes(std::string_view relative, char drive) const {
  std::ifstream in(fs::path(host_folder(drive)) / relative, std::ios::binary);
  // An empty file gives an empty string, not nothing.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The paths keep the drive's folder in front, as in C/TQMENU/.tqtmp.1.
std::vector<std::string> SimDiskRig::temporary_files() const {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder.path(), ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->path().filename().string().starts_with(kTemporaryPrefix))
      found.push_back(fs::relative(it->path(), folder.path()).string());
  return found;
}

bool SimDiskRig::run(const std::function<void()>& program) {
  try {
    program();
  } catch (const ScriptEnded&) {
    return true;
  }
  return false;
}

}  // namespace tq::platform::sim
