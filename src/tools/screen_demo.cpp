// A small show of the machine on the terminal: a textured background, a
// framed box, the clock ticking, keys and the mouse echoed. Escape or F10
// ends it; Insert switches the cursor between underline and block.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/machine.h"
#include "platform/terminal/terminal_host.h"

namespace {

using tq::platform::CursorShape;
using tq::platform::Machine;
using tq::platform::Video;
namespace key = tq::platform::key;

constexpr int kLeft = 12, kTop = 6, kRight = 69, kBottom = 19;
constexpr uint8_t kBoxAttr = 0x1F;    // bright white on blue
constexpr uint8_t kTitleAttr = 0x1E;  // yellow on blue
constexpr uint8_t kHintAttr = 0x9E;   // blinking yellow on blue

// Writes one cell per byte without wrapping or clipping, so the text has to fit in the row from x
// on.
void put_text(Video& video, int x, int y, std::string_view text, uint8_t attr) {
  for (char c : text) video.set_cell(x++, y, static_cast<uint8_t>(c), attr);
}

// In row 1, columns 1-2 give the sum 1 (odd, 0xB1) and columns 3-4 give 2 (even, 0xB0); row 2
// begins with the even pair, which shifts the pattern.
void draw_background(Video& video) {
  // Two-column checkerboard of medium shade in red and light red.
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x)
      video.set_cell(x, y, ((x - 1) / 2 + y) % 2 ? 0xB1 : 0xB0,
                     ((x - 1) / 2 + y) % 2 ? 0x4C : 0x04);
}

// Later writes replace earlier ones, so the order counts: the fill covers the whole box, edges and
// corners overwrite its rim, and the title goes over the finished top edge.
void draw_box(Video& video) {
  for (int y = kTop; y <= kBottom; ++y)
    for (int x = kLeft; x <= kRight; ++x) video.set_cell(x, y, 0, kBoxAttr);
  for (int x = kLeft + 1; x < kRight; ++x) {
    video.set_cell(x, kTop, 0xCD, kBoxAttr);
    video.set_cell(x, kBottom, 0xCD, kBoxAttr);
  }
  for (int y = kTop + 1; y < kBottom; ++y) {
    video.set_cell(kLeft, y, 0xBA, kBoxAttr);
    video.set_cell(kRight, y, 0xBA, kBoxAttr);
  }
  video.set_cell(kLeft, kTop, 0xC9, kBoxAttr);
  video.set_cell(kLeft, kBottom, 0xC8, kBoxAttr);
  video.set_cell(kRight, kTop, 0xBB, kBoxAttr);
  video.set_cell(kRight, kBottom, 0xBC, kBoxAttr);
  put_text(video, kLeft + 20, kTop, " Screen demo ", kTitleAttr);
  put_text(video, kLeft + 3, kTop + 2, "The machine on a terminal: 80 x 25 cells, code page",
           kBoxAttr);
  // A hex escape takes in every hex digit after it, so each one here is followed by a space, a
  // comma or another backslash.
  put_text(
      video, kLeft + 3, kTop + 3,
      "437 \x10 \x11 \x18 \x19 \xB0\xB1\xB2\xDB \x01 \x02 \x03 \x04 \x05 \x06, sixteen colours.",
      kBoxAttr);
  // The blocks stand three columns apart, from column 15 to 60. Colour 1 is blue on the blue box,
  // so its block does not stand out.
  for (int c = 0; c < 16; ++c)
    video.set_cell(kLeft + 3 + c * 3, kTop + 5, 0xDB, static_cast<uint8_t>(0x10 | c));
  put_text(video, kLeft + 3, kBottom - 1, "Escape or F10 ends, Insert changes the cursor",
           kHintAttr);
}

std::string two(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

// The shared state is declared first because host and machine are both built on it, and so it is
// destroyed last.
int main() {
  tq::platform::SharedState state;
  tq::platform::terminal::TerminalHost host(state.video);
  Machine machine(host, state);
  host.set_pointer_source(&machine.mouse);
  try {
    host.start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screen_demo: %s\n", e.what());
    return 1;
  }
  Video& video = machine.video;
  machine.console.text_mode_c80();
  draw_background(video);
  draw_box(video);
  const bool mouse = machine.mouse.reset();
  if (mouse) machine.mouse.show();
  CursorShape cursor = CursorShape::normal;
  machine.console.set_cursor_type(cursor);
  long total_x = 0, total_y = 0;
  int last_key = 0;
  while (true) {
    const auto t = machine.clock.time_of_day();
    put_text(video, kLeft + 3, kTop + 7,
             "Time " + two(t.hour) + ":" + two(t.minute) + ":" + two(t.second), kBoxAttr);
    // Takes every waiting key before drawing, so the key line shows the latest one; an ending key
    // returns at once and leaves the rest unread.
    while (machine.keyboard.key_waiting()) {
      last_key = machine.keyboard.read_key();
      if (last_key == key::kEscape || last_key == key::kF10) return 0;
      if (last_key == key::kInsert) {
        cursor = cursor == CursorShape::normal ? CursorShape::solid : CursorShape::normal;
        machine.console.set_cursor_type(cursor);
      }
    }
    char line[64];
    // Padding to five places blanks the digits of a longer number: 27 after 283 leaves no 3
    // behind.
    std::snprintf(line, sizeof line, "Key %-5d", last_key);
    put_text(video, kLeft + 3, kTop + 8, line, kBoxAttr);
    if (mouse) {
      const auto m = machine.mouse.motion();
      total_x += m.dx;
      total_y += m.dy;
      std::snprintf(line, sizeof line, "Mouse %3d,%-3d mickeys %+6ld,%+-6ld buttons %d ",
                    machine.mouse.column(), machine.mouse.row(), total_x, total_y,
                    machine.mouse.buttons());
      put_text(video, kLeft + 3, kTop + 9, line, kBoxAttr);
    }
    // Just past the number: for key 27 the column is 12 + 3 + 4 + 2 = 21, where the 4 skips "Key
    // ".
    video.set_cursor(kLeft + 3 + 4 + static_cast<int>(std::to_string(last_key).size()), kTop + 8);
    machine.idle_wait();
  }
}
