// Writing tqsys.bat, the batch file that the loader batch runs after the
// menu program has ended, and taking away the one that brought it here.
#include "formats/bytes.h"
#include "menu/menu_program.h"
#include "platform/command/program_search.h"
#include "platform/disk/disk.h"

namespace tq::menu {

namespace {

// The current directory is the installation directory; the root of the
// drive is the fallback, which the loader batch finds along the DOS PATH.
constexpr std::string_view kBatchPaths[] = {"tqsys.bat", "\\tqsys.bat"};
constexpr std::string_view kBatchName = "tqsys.bat";

constexpr std::string_view kCannotCreate = "Cannot open bat file.";
constexpr std::string_view kCannotWrite = "Cannot write TQSYS.BAT";

}  // namespace

bool MenuProgram::loader_runs(std::string_view path) {
  auto& disk = machine_->disk();
  const auto written = disk.host_path(path);
  const auto found =
      platform::command::find_program(disk, machine_->exec(), std::string(kBatchName));
  if (!written || !found) return false;
  const auto runs = disk.host_path(found->path);
  return runs && *runs == *written;
}

bool MenuProgram::store_tqsys_batch(std::string_view text, bool& made) {
  auto& disk = machine_->disk();
  made = false;
  for (std::string_view path : kBatchPaths) {
    const auto handle = disk.create(path, platform::FileMode::text);
    if (!handle) continue;
    made = true;
    const bool written = static_cast<bool>(disk.write(handle.value, formats::as_bytes(text)));
    // The close keeps the new text only when every write went out and the
    // flush and the rename worked; otherwise the old file stays as it was.
    const bool kept = disk.close(handle.value) == platform::DosError::none;
    // A copy where the loader batch does not look, while it runs an older
    // one that could not be replaced, hands nothing over.
    return written && kept && loader_runs(path);
  }
  return false;
}

void MenuProgram::remove_tqsys_batch() {
  for (std::string_view path : kBatchPaths) machine_->disk().remove(path);
}

std::optional<std::string_view> MenuProgram::write_tqsys_batch(std::string_view text) {
  bool made = false;
  if (store_tqsys_batch(text, made)) {
    handed_over_ = true;
    return std::nullopt;
  }
  // Neither this choice nor an earlier one may run instead.
  remove_tqsys_batch();
  return made ? kCannotWrite : kCannotCreate;
}

void MenuProgram::write_exit_batch() {
  const auto failure = write_tqsys_batch(exit_batch_text());
  if (!failure) return;
  // The exit password was given: the program ends all the same, and what
  // stopped the exit's batch is told where it outlasts the screen.
  handed_over_ = true;
  machine_->console.clear_window();
  low_tone();
  machine_->write_stderr(std::string(*failure) + "\n");
}

void MenuProgram::leave_no_choice() {
  if (handed_over_) return;
  handed_over_ = true;
  bool made = false;
  if (!store_tqsys_batch(exit_batch_text(), made)) remove_tqsys_batch();
}

}  // namespace tq::menu
