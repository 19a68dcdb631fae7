// Writing tqsys.bat, the batch file that the loader batch runs after the
// menu program has ended.
#include "formats/bytes.h"
#include "menu/menu_program.h"
#include "platform/disk/disk.h"

namespace tq::menu {

namespace {

// The current directory is the installation directory; the root of the
// drive is the fallback.
constexpr std::string_view kBatchPaths[] = {"tqsys.bat", "\\tqsys.bat"};

}  // namespace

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
    return written && kept;
  }
  return false;
}

void MenuProgram::remove_tqsys_batch() {
  for (std::string_view path : kBatchPaths) machine_->disk().remove(path);
}

void MenuProgram::write_tqsys_batch(std::string_view text) {
  bool made = false;
  if (store_tqsys_batch(text, made)) {
    handed_over_ = true;
    return;
  }
  // What an earlier start left must not run instead of this choice.
  remove_tqsys_batch();
  handed_over_ = true;
  machine_->console.clear_window();
  low_tone();
  machine_->write_stderr(made ? "Cannot write TQSYS.BAT\n" : "Cannot open bat file.\n");
  end_program();
}

void MenuProgram::write_exit_batch() {
  write_tqsys_batch(exit_batch_text());
}

void MenuProgram::leave_no_choice() {
  if (handed_over_) return;
  handed_over_ = true;
  bool made = false;
  if (!store_tqsys_batch(exit_batch_text(), made)) remove_tqsys_batch();
}

}  // namespace tq::menu
