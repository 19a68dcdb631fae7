// The drive map over any setting: what tqm --drives prints of the map in
// force reads back from the drive map file as the same map, confined drives
// included, without a mistake; so does the TQ_DRIVES text handed to the
// programs; and no line for the user holds a byte that a terminal would
// take as a command.
//
// Input: the first byte picks the form (odd: the drive map file, even:
// TQ_DRIVES), the rest is the setting. Every absolute folder is taken to be
// there, so that the run depends on the bytes alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/disk/drive_setting.h"
#include "platform/disk/host_dir.h"
#include "platform/exec/host_exec.h"

using namespace tq::platform;

namespace {

// Every path names a readable folder.
class FolderEverywhere : public HostFs {
 public:
  HostError stat(const std::string&, HostStat& out) override {
    out = {};
    out.is_directory = true;
    return HostError::none;
  }
  HostError open(const std::string&, HostOpen, int& fd) override {
    fd = -1;
    return HostError::is_directory;
  }
};

// No byte a terminal takes as a command: C0 controls, DEL, C1 controls in
// UTF-8, and bytes 80h to 9Fh outside a UTF-8 character (C1 controls to a
// terminal of 8-bit characters).
bool terminal_safe(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const size_t length = byte > 0xF4    ? 0
                          : byte >= 0xF0 ? 4
                          : byte >= 0xE0 ? 3
                          : byte >= 0xC2 ? 2
                                         : 0;
    size_t whole = length > 0 && i + length <= text.size() ? length : 0;
    for (size_t k = 1; k < whole; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) whole = 0;
    if (whole == 0) {
      if (byte < 0xA0) return false;
      ++i;
      continue;
    }
    if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
    i += whole;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const DriveSyntax syntax = data[0] & 1 ? DriveSyntax::file : DriveSyntax::environment;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  FolderEverywhere host;
  const DriveSetting setting = read_drive_setting(text, syntax, "setting", host);
  for (const std::string& problem : setting.problems) TQ_FUZZ_CHECK(terminal_safe(problem));
  for (const char letter : setting.confined) TQ_FUZZ_CHECK(setting.drives.contains(letter));

  const std::string shown = drive_file_text(setting.drives, setting.confined);
  const DriveSetting again = read_drive_setting(shown, DriveSyntax::file, "shown", host);
  TQ_FUZZ_CHECK(again.problems.empty());
  TQ_FUZZ_CHECK(again.drives == setting.drives);
  TQ_FUZZ_CHECK(again.confined == setting.confined);
  // Each line of it is a drive: nothing a folder held started a line or a comment.
  size_t lines = 0;
  for (const char c : shown) lines += c == '\n';
  TQ_FUZZ_CHECK(lines == setting.drives.size());
  // tqm --drives prints it as it is, a line a drive.
  std::string printed = shown;
  std::erase(printed, '\n');
  TQ_FUZZ_CHECK(terminal_safe(printed));

  const std::string handed = drive_map_text(setting.drives, setting.confined);
  TQ_FUZZ_CHECK(parse_drive_map(handed) == setting.drives);
  TQ_FUZZ_CHECK(parse_confined_drives(handed) == setting.confined);
  // The programs read TQ_DRIVES as tqm does.
  if (syntax == DriveSyntax::environment) {
    TQ_FUZZ_CHECK(parse_drive_map(text) == setting.drives);
    TQ_FUZZ_CHECK(parse_confined_drives(text) == setting.confined);
  }
  return 0;
}
