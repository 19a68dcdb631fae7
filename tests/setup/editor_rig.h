// What the editors' tests share: reaching an editor from the main screen,
// the colour, password and configuration files, and a disk that fails its
// writes as a full one does.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "formats/bytes.h"
#include "formats/color_set.h"
#include "formats/password_file.h"
#include "platform/disk/disk.h"
#include "platform/disk/host_dir.h"
#include "setup_rig.h"

namespace tq::setup::tests {

// The main screen's rows: Down from the first choice, then Enter.
enum class Choice { colors = 3, passwords = 4, configuration = 6 };
void choose(SetupRig& r, Choice c);

std::string colors_file(const formats::MenuColors& colors);
// tqm.cfg as the rig's C:\TQMENU holds it (all FFh when missing).
formats::MenuConfig config_in_file(const SetupRig& r);
// The four slots with these texts, as tqpass.dat holds them.
std::string password_file(std::string_view exit, std::string_view run, std::string_view submenu,
                          std::string_view setup);
// The four slots of tqpass.dat's bytes; nothing when it does not decode.
std::optional<formats::PasswordSlots> password_slots(const std::optional<std::string>& bytes);
std::string slot_text(const formats::PasswordSlot& slot);

// A host whose writes fail with "no space left", for the rig's C: drive.
class FullHost : public platform::HostFs {
 public:
  platform::HostError write(int fd, std::span<const uint8_t> bytes, size_t& written) override;
};

// Puts a disk over the rig's C: whose every write fails as on a full disk
// in place of the rig's own, current directory C:\TQMENU. The rig keeps
// writing and reading host files as before.
class FullDisk {
 public:
  explicit FullDisk(SetupRig& r);
  platform::Disk disk;
};

// The speaker's two-tone file error signal.
bool sounded_error_beep(const SetupRig& r);

}  // namespace tq::setup::tests
