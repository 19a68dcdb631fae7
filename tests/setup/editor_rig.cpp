/*
 * Queues the keys that open an editor, converts between file bytes and decoded settings, and swaps
 * in a C: drive that refuses writes. Files are always placed and read back through the rig, so
 * they stay reachable while setup itself works on the full disk.
 */
#include "editor_rig.h"

#include <algorithm>

#include "formats/bytes.h"

namespace tq::setup::tests {

void choose(SetupRig& r, Choice c) {
  for (int i = 0; i < static_cast<int>(c); ++i) r.host.press("Down");
  r.host.press("Enter");
}

std::string colors_file(const formats::MenuColors& colors) {
  const auto bytes = formats::encode_colors(colors);
  return std::string(bytes.begin(), bytes.end());
}

formats::MenuConfig config_in_file(const SetupRig& r) {
  // A missing file is decoded as empty bytes; the temporary string lives until the decode returns.
  return formats::decode_config(formats::as_bytes(r.file("TQM.CFG").value_or("")));
}

std::string password_file(std::string_view exit, std::string_view run, std::string_view submenu,
                          std::string_view setup) {
  formats::PasswordSlots slots{};
  const std::string_view texts[] = {exit, run, submenu, setup};
  // Slots start zeroed, so a text shorter than its slot ends in NUL, where slot_text stops. Each
  // text must fit its slot.
  for (size_t s = 0; s < slots.size(); ++s) std::copy(texts[s].begin(), texts[s].end(), slots[s].begin());
  const auto bytes = formats::encode_password_file(slots);
  return std::string(bytes->begin(), bytes->end());
}

std::optional<formats::PasswordSlots> password_slots(const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  return formats::decode_password_file(formats::as_bytes(*bytes));
}

std::string slot_text(const formats::PasswordSlot& slot) {
  return std::string(slot.begin(), std::find(slot.begin(), slot.end(), '\0'));
}

platform::HostError FullHost::write(int, std::span<const uint8_t>, size_t& written) {
  written = 0;
  return platform::HostError::no_space;
}

FullDisk::FullDisk(SetupRig& r)
    : disk(platform::DriveMap{{'C', r.rig.host_folder()}}, std::make_shared<FullHost>()) {
  // Put through the rig, since the full disk would refuse it.
  r.put("SETUP.EXE", "");
  disk.change_directory("\\TQMENU");
  r.machine.attach(disk, r.exec);
}

bool sounded_error_beep(const SetupRig& r) {
  const auto& t = r.host.tones();
  // The two tones must be neighbours; with fewer than two the loop never runs.
  for (size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i].hz == 300 && t[i].ms == 130 && t[i + 1].hz == 180 && t[i + 1].ms == 200) return true;
  return false;
}

}  // namespace tq::setup::tests
