// Writing tqsys.bat, the batch file that the loader batch runs after the
// menu program has ended.
#include "formats/bytes.h"
#include "menu/menu_program.h"
#include "platform/disk/disk.h"

namespace tq::menu {

void MenuProgram::write_tqsys_batch(std::string_view text) {
  auto& disk = machine_->disk();
  // The current directory is the installation directory; the root of the
  // drive is the fallback.
  for (std::string_view path : {"tqsys.bat", "\\tqsys.bat"}) {
    const auto handle = disk.create(path, platform::FileMode::text);
    if (!handle) continue;
    disk.write(handle.value, formats::as_bytes(text));
    disk.close(handle.value);
    return;
  }
  machine_->console.clear_window();
  machine_->write_stderr("Cannot open bat file.\n");
  end_program();
}

void MenuProgram::write_exit_batch() {
  write_tqsys_batch(exit_batch_text());
}

}  // namespace tq::menu
