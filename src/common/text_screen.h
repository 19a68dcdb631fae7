// The text screen toolkit that all three programs draw with: cells, boxes and
// frames, saved screen areas, background patterns, screen and cursor control,
// the keyboard, the mouse and the speaker.
//
// One toolkit for all three programs; what differs between them is a
// ToolkitVariant, chosen once when the program builds its TextScreen.
// Coordinates are 1-based screen cells (column 1..80, row 1..25).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/machine.h"

namespace tq::common {

// Where goto_in_box counts from.
enum class GotoOrigin {
  menu_box,     // the menu box, whose top-left corner is fixed at (5, 4)
  current_box,  // the current box, wherever open_box or a frame left it
};

struct ToolkitVariant {
  int save_slots;          // slots 0 .. save_slots - 1
  bool frame_narrows_box;  // a frame moves the current box one cell inwards
  GotoOrigin goto_origin;
};

inline constexpr ToolkitVariant kMenuToolkit{
    .save_slots = 4, .frame_narrows_box = false, .goto_origin = GotoOrigin::menu_box};
inline constexpr ToolkitVariant kSetupToolkit{
    .save_slots = 10, .frame_narrows_box = true, .goto_origin = GotoOrigin::current_box};
inline constexpr ToolkitVariant kBrowseToolkit{
    .save_slots = 3, .frame_narrows_box = true, .goto_origin = GotoOrigin::current_box};

// The rectangle that positions inside a box are counted from, and the
// attribute it was filled with.
struct Box {
  int left = 1, top = 1, right = 80, bottom = 25;
  uint8_t attr = 0x07;
  friend bool operator==(const Box&, const Box&) = default;
};

struct CellPosition {
  int column = 1;
  int row = 1;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// Mouse button status as the screens use it: exactly one button down.
inline constexpr int kNoButton = 0;
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

// Which of the two textures (1 or 2) texture_fill puts into cell (x, y)
// for background pattern `type` (1 and above; above 4 paints as 4).
int texture_number(int type, int x, int y);

class TextScreen {
 public:
  // The machine must outlive the TextScreen.
  TextScreen(platform::Machine& machine, const ToolkitVariant& variant);

  platform::Machine& machine() { return *machine_; }
  platform::Console& console() { return machine_->console; }
  const ToolkitVariant& variant() const { return variant_; }

  // --- cells (callers keep within the screen; off-screen writes are dropped)
  void put_char(int x, int y, uint8_t ch);
  void put_attr(int x, int y, uint8_t attr);
  uint8_t get_char(int x, int y) const;
  uint8_t get_attr(int x, int y) const;

  // --- areas and frames
  // Blank cells hold character 0, not a space, so that reading a cell back
  // tells whether anything was written there. Edges are included; the
  // current box and the console's text attribute stay as they are.
  void blank_area(int left, int top, int right, int bottom, uint8_t attr);
  // Blanks the rectangle like blank_area; it becomes the current box and the
  // attribute the console's text attribute.
  void open_box(int left, int top, int right, int bottom, uint8_t attr);
  // Style 1 single line, style 2 double line, any other style draws nothing.
  // The corners are written last.
  void draw_frame(int left, int top, int right, int bottom, uint8_t attr, int style);
  // Moves the console cursor to (x, y) counted from the box origin (1, 1 is
  // the origin's own cell).
  void goto_in_box(int x, int y);
  const Box& current_box() const { return box_; }

  // Saving into a slot that still holds an area releases the old one first.
  // An area is put back where it was saved from (callers give the same
  // rectangle to both). A slot number outside the program's slots does
  // nothing; so does restoring an empty slot. Cells off the screen are not
  // kept.
  void save_area(int left, int top, int right, int bottom, int slot);
  void restore_area(int left, int top, int right, int bottom, int slot);
  bool slot_in_use(int slot) const;

  // Covers all 2000 cells with background pattern `type` (0 draws nothing).
  void texture_fill(int type, uint8_t colour1, uint8_t colour2, uint8_t texture1, uint8_t texture2);

  // --- screen control
  // Blanks all 2000 cells in the attribute; the cursor stays where it is.
  void clear_screen(uint8_t attr);
  // Text mode 3 (clears the screen), then the console's 80-column colour mode.
  void reset_video_mode();
  // Hide and show the cursor, keeping its shape for cursor_on.
  void cursor_off();
  void cursor_on();
  // Moves the rows of the rectangle up or down by `lines` and blanks the rows
  // that come free in `attr` (the BIOS window scroll).
  void scroll_window_up(int left, int top, int right, int bottom, int lines, uint8_t attr);
  void scroll_window_down(int left, int top, int right, int bottom, int lines, uint8_t attr);

  // --- keyboard
  bool key_waiting();
  // Waits for a key: its character code, or 256 + scan code for a key
  // without a character.
  int read_key();
  void flush_keys();

  // --- mouse
  // The programs only talk to the driver when mouse_reset found one, so
  // every other mouse operation does nothing (or reports nothing) until then.
  bool mouse_reset();
  bool mouse_present() const { return mouse_present_; }
  void mouse_hide();
  void mouse_show();
  // kLeftButton or kRightButton when that button alone is down, else
  // kNoButton (none, both, or any with the middle one).
  int mouse_buttons();
  // Mickeys moved since the previous call.
  platform::MouseMotion mouse_motion();
  // The pointer's cell.
  CellPosition mouse_position();

  // --- speaker
  void tone(int hz, int ms);
  void delay(int ms);

 private:
  struct SavedArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    // N attributes, then the N characters of the same cells, in row order.
    std::vector<uint8_t> bytes;
  };

  platform::Machine* machine_;
  ToolkitVariant variant_;
  Box box_;
  std::vector<std::optional<SavedArea>> slots_;
  bool mouse_present_ = false;
};

}  // namespace tq::common
