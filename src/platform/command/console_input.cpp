/*
 * Reads keys from the caller's keyboard and shows the outcome through the caller's echo function,
 * keeping nothing between calls. The two prompts block until a deciding key arrives, while the
 * break check looks only at keys already waiting.
 */
#include "platform/command/console_input.h"

#include <vector>

#include "platform/keyboard.h"
#include "platform/keys.h"

namespace tq::platform::command {

namespace {
constexpr int kCtrlC = 3;
}

std::optional<std::string> read_typed_line(Keyboard& keyboard, const Echo& echo) {
  std::string line;
  for (;;) {
    const int k = keyboard.read_key();
    if (k == key::kEnter) {
      echo("\n");
      return line;
    }
    if (k == kCtrlC) {
      echo("^C\n");
      return std::nullopt;
    }
    if (k == key::kEscape) {
      echo("\\\n");
      line.clear();
    } else if (k == key::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        echo("\b \b");
      }
    } else if (k >= 32 && k < 256 && line.size() < kMaxTypedLine) {
      // At 127 characters a further printable key falls through with no echo, while Enter,
      // Backspace and Escape still work.
      line += static_cast<char>(k);
      echo(std::string(1, static_cast<char>(k)));
    }
  }
}

bool take_break(Keyboard& keyboard) {
  if (!keyboard.key_waiting()) return false;
  std::vector<int> ahead;
  while (keyboard.key_waiting()) {
    const int k = keyboard.read_key();
    if (k == kCtrlC) {
      keyboard.flush_keys();
      return true;
    }
    ahead.push_back(k);
  }
  // The queue is empty by now, so pushing in reading order restores the order typed.
  for (int k : ahead) keyboard.push(keystroke_of_code(k));
  return false;
}

bool ask_terminate(Keyboard& keyboard, const Echo& echo) {
  echo("^C\nTerminate batch job (Y/N)? ");
  for (;;) {
    const int k = keyboard.read_key();
    if (k == 'y' || k == 'Y' || k == 'n' || k == 'N') {
      echo(std::string(1, static_cast<char>(k)) + "\n");
      return k == 'y' || k == 'Y';
    }
  }
}

}  // namespace tq::platform::command
