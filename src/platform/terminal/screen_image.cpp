/*
 * Copies video memory, character and attribute bytes in turn, into an image, then adds the pointer
 * and cursor.
 */
#include "platform/terminal/screen_image.h"

namespace tq::platform::terminal {

ScreenImage screen_image(const Video& video, std::optional<CellPosition> pointer) {
  ScreenImage image;
  const VideoMemory& memory = video.memory();
  for (int i = 0; i < kScreenCells; ++i)
    image.cells[i] = {memory.cells[i * 2], memory.cells[i * 2 + 1]};
  // The bounds keep at() inside the array; attribute 07h under the pointer becomes 70h.
  if (pointer && pointer->column >= 1 && pointer->column <= kScreenColumns && pointer->row >= 1 &&
      pointer->row <= kScreenRows)
    image.at(pointer->column, pointer->row).attr ^= kPointerInversion;
  image.cursor = video.visible_shape();
  image.cursor_column = video.cursor_x();
  image.cursor_row = video.cursor_y();
  return image;
}

}  // namespace tq::platform::terminal
