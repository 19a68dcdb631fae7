// The menu program's readers of the menu files, tqm.cfg and colors.inf, over
// the machine's disk. None of them reports a damaged file: the decoders take
// any bytes. A tqm.cfg that cannot be read at all ends the session.
#include <string>

#include "formats/bytes.h"
#include "formats/color_set.h"
#include "formats/menu_config.h"
#include "formats/menu_file.h"
#include "menu/menu_program.h"
#include "platform/disk/disk.h"
#include "platform/exec/exec.h"

namespace tq::menu {

namespace {

using platform::FileMode;

// The file's bytes, as far as its format can use them (`max_bytes`), from
// the first of the paths that opens.
std::optional<std::string> read_first(platform::Disk& disk,
                                      std::initializer_list<std::string_view> paths,
                                      FileMode mode, size_t max_bytes) {
  for (std::string_view path : paths)
    if (auto bytes = disk.read_file(path, mode, max_bytes)) return std::move(bytes.value);
  return std::nullopt;
}

// A menu file's lines as far as its 25 entries can use them: a title and a
// command line each, no line longer than a command and its CR.
std::optional<std::string> read_menu_file(platform::Disk& disk,
                                          std::initializer_list<std::string_view> paths) {
  constexpr size_t kLines = 2 * formats::kMenuSlots;
  constexpr size_t kLineBytes = formats::kCommandWidth + 1;
  for (std::string_view path : paths)
    if (auto bytes = disk.read_lines(path, FileMode::text, kLines, kLineBytes))
      return std::move(bytes.value);
  return std::nullopt;
}

}  // namespace

void MenuProgram::read_main_menu() {
  const auto file = read_menu_file(machine_->disk(), {"tqm.dat", "\\tqm.dat"});
  if (!file) {
    // One blank entry at the first grid position, for the highlight to rest on.
    state_.table = formats::MenuTable{};
    state_.table[0].set_title(" ");
    state_.table[0].set_command(" ");
    return;
  }
  state_.table = formats::decode_menu_file(*file);
}

void MenuProgram::open_submenu_file(int slot) {
  const std::string name = "menu" + std::to_string(slot) + ".dat";
  const auto file = read_menu_file(machine_->disk(), {name});
  // A missing submenu file shows an empty submenu.
  state_.table = file ? formats::decode_menu_file(*file) : formats::MenuTable{};
}

void MenuProgram::set_special_slot() {
  formats::MenuEntry& special = state_.table[formats::kSpecialSlot];
  special.set_title("Special Program");
  special.set_command(state_.config.command_text());
}

void MenuProgram::read_config() {
  auto& disk = machine_->disk();
  const auto file = disk.read_file("tqm.cfg", FileMode::binary, formats::kConfigFileSize);
  // Without its settings the menu cannot run, now or at the next start:
  // the session ends, saying why.
  if (!file) {
    // What an earlier start left must not run at the next.
    remove_tqsys_batch();
    throw platform::SessionFailure{"Cannot read " +
                                   disk.full_dos_path("tqm.cfg").value_or("TQM.CFG") + " (" +
                                   std::string(platform::dos_error_text(file.error)) + ")"};
  }
  state_.config = formats::decode_config(formats::as_bytes(file.value));
}

bool MenuProgram::read_colors() {
  const auto file = read_first(machine_->disk(), {"colors.inf", "\\colors.inf"}, FileMode::binary,
                               formats::kColorsFileSize);
  if (!file) return false;
  formats::decode_colors(formats::as_bytes(*file), state_.colors);
  return true;
}

}  // namespace tq::menu
