// What the interpreter reads from the keyboard itself: a command line typed
// at its prompt, the answer to "Terminate batch job (Y/N)?", and Ctrl-C
// pressed while a batch file runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tq::platform {
class Keyboard;
}

namespace tq::platform::command {

using Echo = std::function<void(std::string_view)>;

// The longest command line DOS takes at its prompt.
inline constexpr size_t kMaxTypedLine = 127;

// A line typed at the prompt, echoed as it is typed: Backspace takes back a
// character, Escape starts the line afresh ("\" and a new line, as DOS
// shows it), Enter ends it. Nothing when Ctrl-C cancels it.
std::optional<std::string> read_typed_line(Keyboard& keyboard, const Echo& echo);

// Whether Ctrl-C is among the keys waiting; DOS then drops everything
// typed ahead. Other keys stay waiting, in their order.
bool take_break(Keyboard& keyboard);

// Asks "Terminate batch job (Y/N)? " until Y or N is pressed.
bool ask_terminate(Keyboard& keyboard, const Echo& echo);

}  // namespace tq::platform::command
