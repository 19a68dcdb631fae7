#include "read/read_program.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/disk/disk.h"
#include "platform/keys.h"
#include "read/document.h"
#include "read/document_file.h"
#include "read/viewer_screen.h"

namespace tq::read {

namespace key = platform::key;

namespace {

constexpr std::string_view kViewKeys =
    " \x18\x19 Line   PgUp PgDn Page   Home Top   End Bottom   Esc F10 Leave";
constexpr std::string_view kLeaveKey = " Press any key to leave";

// How far each scrolling key moves the first line shown; Home and End move
// further than any document is long.
constexpr int64_t kAllTheWay = int64_t{1} << 40;
struct ScrollKey {
  int key;
  int64_t lines;
};
constexpr std::array kScrollKeys{
    ScrollKey{key::kUp, -1},
    ScrollKey{key::kDown, 1},
    ScrollKey{key::kPgUp, -kPageRows},
    ScrollKey{key::kPgDn, kPageRows},
    ScrollKey{key::kHome, -kAllTheWay},
    ScrollKey{key::kEnd, kAllTheWay},
};
constexpr std::array kLeaveKeys{key::kEscape, key::kF10};
// A notch of the mouse wheel moves as far as a wheel moves a page elsewhere.
constexpr int64_t kLinesPerNotch = 3;

int wait_for_key(platform::Machine& machine) {
  while (!machine.keyboard.key_waiting()) machine.idle_wait();
  return machine.keyboard.read_key();
}

// A key, or else the notches the wheel turned (positive down the page).
struct ViewerInput {
  std::optional<int> key;
  int notches = 0;
};

ViewerInput wait_for_input(platform::Machine& machine) {
  for (;;) {
    if (machine.keyboard.key_waiting()) return {machine.keyboard.read_key(), 0};
    if (const int notches = machine.mouse.wheel()) return {std::nullopt, notches};
    machine.idle_wait();
  }
}

// File names are shown in upper case, as DOS lists them.
std::string dos_name(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string position_text(size_t top, size_t count) {
  if (count == 0) return "Empty file";
  const size_t last = std::min(count, top + kPageRows);
  return "Lines " + std::to_string(top + 1) + "-" + std::to_string(last) + " of " +
         std::to_string(count);
}

std::string cut_note() {
  return "[Only the first " + std::to_string(kMaxDocumentBytes / 1024) +
         " KB of this file are shown.]";
}

// The screen for a document that cannot be shown: one line, one key.
void refuse(platform::Machine& machine, std::string_view title, std::string_view message) {
  ViewerScreen screen(machine);
  screen.draw_title(title, "");
  screen.draw_message(message);
  screen.draw_keys(kLeaveKey);
  wait_for_key(machine);
}

void view(platform::Machine& machine, std::string_view title, const Document& document) {
  ViewerScreen screen(machine);
  const size_t count = document.lines.size();
  const int64_t last_top = count > kPageRows ? static_cast<int64_t>(count - kPageRows) : 0;
  int64_t top = 0;
  screen.draw_keys(kViewKeys);
  for (;;) {
    screen.draw_title(title, position_text(static_cast<size_t>(top), count));
    screen.draw_page(document, static_cast<size_t>(top));
    const ViewerInput input = wait_for_input(machine);
    if (!input.key) {
      top = std::clamp(top + input.notches * kLinesPerNotch, int64_t{0}, last_top);
      continue;
    }
    const int k = *input.key;
    if (std::find(kLeaveKeys.begin(), kLeaveKeys.end(), k) != kLeaveKeys.end()) return;
    const auto scroll = std::find_if(kScrollKeys.begin(), kScrollKeys.end(),
                                     [k](const ScrollKey& s) { return s.key == k; });
    if (scroll != kScrollKeys.end()) top = std::clamp(top + scroll->lines, int64_t{0}, last_top);
  }
}

}  // namespace

int run_read_program(platform::Machine& machine, const std::vector<std::string>& args) {
  machine.console.set_cursor_type(platform::CursorShape::none);
  if (args.size() < 2 || args[1].empty()) {
    refuse(machine, "READ", "Usage: READ <file name>");
  } else {
    const std::string name = dos_name(args[1]);
    if (auto text = read_document_text(machine.disk(), args[1])) {
      if (text->cut) {
        if (!text->text.empty() && text->text.back() != '\n') text->text += '\n';
        text->text += '\n' + cut_note() + '\n';
      }
      view(machine, name, lay_out_document(std::move(text->text)));
    } else {
      refuse(machine, name, "Cannot open " + name);
    }
  }
  // Back to a plain DOS screen for whoever comes next.
  machine.console.text_mode_c80();
  return 0;
}

}  // namespace tq::read
