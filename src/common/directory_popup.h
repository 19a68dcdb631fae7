// Setup's directory pop-up: F1 in a program path field runs the browser,
// and the program path it hands back in tqdos.inf becomes the field's text.
//
//   input.set_popup_hook(common::directory_popup(machine));
//
// The field redraws itself afterwards (LineInput); this is the part that
// runs the browser and reads its answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/line_input.h"
#include "platform/machine.h"

namespace tq::common {

// Run by its bare name, so it is found in the current directory, where the
// answer is read from as well.
inline constexpr std::string_view kBrowserProgram = "browse.exe";
inline constexpr std::string_view kBrowserAnswerFile = "tqdos.inf";

// The answer in the file's text as read in text mode: its first line
// without the line feed (the end of the file ends a line without one).
// Nothing when that is no usable path: an empty line, a control character,
// or more characters than the input buffer holds, which cut short would
// name some other file.
std::optional<std::string> browser_answer(std::string_view text);

// Runs the browser with wait and takes its answer into `buffer` (all 80
// cells NUL first, the path from cell 0); the buffer stays as it was when
// the browser cannot be started or hands nothing back. The answer file is
// deleted after reading, and a stale one before the browser starts, so an
// old answer can never pass for a new one.
void run_directory_popup(platform::Machine& machine, InputBuffer& buffer);

// The hook for setup's field. The machine must outlive it.
LineInput::PopupHook directory_popup(platform::Machine& machine);

}  // namespace tq::common
