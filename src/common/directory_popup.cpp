/*
 * Runs the browser as a child program and takes its answer from a file; the field's buffer is
 * written only after the start, the read and the check of the text have all succeeded.
 */
#include "common/directory_popup.h"

#include <algorithm>

#include "platform/disk/disk.h"
#include "platform/exec/exec.h"

namespace tq::common {

std::optional<std::string> browser_answer(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  // A CR without its LF is left over from a line end written by hand.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // A line of 79 characters still leaves the last of the 80 cells as terminator.
  if (line.empty() || line.size() >= kInputCells) return std::nullopt;
  const bool control = std::any_of(line.begin(), line.end(), [](char c) {
    // Where char is signed, the cast keeps characters above 127 from counting as control
    // characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (control) return std::nullopt;
  return std::string(line);
}

void run_directory_popup(platform::Machine& machine, InputBuffer& buffer) {
  auto& disk = machine.disk();
  disk.remove(kBrowserAnswerFile);
  if (!machine.exec().run(std::string(kBrowserProgram), {}).loaded) return;
  const auto text = disk.read_file(kBrowserAnswerFile, platform::FileMode::text);
  if (!text) return;
  // Deleted before the check, so a rejected answer goes too.
  disk.remove(kBrowserAnswerFile);
  const auto answer = browser_answer(text.value);
  if (!answer) return;
  buffer.fill('\0');
  std::copy(answer->begin(), answer->end(), buffer.begin());
}

LineInput::PopupHook directory_popup(platform::Machine& machine) {
  return [&machine](InputBuffer& buffer) { run_directory_popup(machine, buffer); };
}

}  // namespace tq::common
