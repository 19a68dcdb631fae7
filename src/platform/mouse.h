// The mouse driver: motion counters, button status, pointer position.
//
// Motion is counted in mickeys at the driver's default ratio on its 640x200
// virtual screen: 8 mickeys a column, 16 a row. The pointer position is in
// virtual-screen pixels (8 a column, 8 a row).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace tq::platform {

class Host;

struct MouseMotion {
  int16_t dx = 0;
  int16_t dy = 0;
};

class Mouse {
 public:
  // The host must outlive the mouse.
  explicit Mouse(Host& host) : host_(&host) {}

  // Function 0: true when a driver is present. Centres the pointer, hides it,
  // clears the counters.
  bool reset();
  void show();  // function 1 (the driver counts shows and hides)
  void hide();  // function 2
  bool pointer_visible() const { return visible_ > 0; }

  // Function 3/5 button state: bit 0 left, bit 1 right, bit 2 middle.
  // Every change reported since the previous call is shown once, in order,
  // before the present state: a click whose press and release came in one
  // report reads as pressed, then as released, so that no press is lost
  // however fast it was let go.
  uint8_t buttons();
  // Function 0Bh: motion since the previous call; resets the counters.
  MouseMotion motion();
  // The wheel's notches since the previous call, positive towards the user;
  // resets the count (the wheel drivers' counter in BH of function 3).
  int wheel();
  // Function 3: the pointer position in virtual-screen pixels.
  int pixel_x();
  int pixel_y();
  // The pointer's 1-based cell.
  int column() const { return x_ / 8 + 1; }
  int row() const { return y_ / 8 + 1; }

  // Input from the host.
  void feed_motion(int dx_mickeys, int dy_mickeys);
  // A terminal reports where the pointer is, not how far it went. The first
  // report after a reset only places the pointer: the centre the reset put
  // it at is the driver's guess, and counting from there would move the
  // program's bar by however far the real pointer happens to be from it.
  void feed_position(int column, int row);
  void feed_buttons(uint8_t mask);
  void feed_wheel(int notches);

 private:
  void add_motion(int dx, int dy);

  Host* host_;
  int visible_ = 0;  // shown when above 0, like the driver's counter
  int x_ = 320, y_ = 96;
  bool position_known_ = false;  // a position has been reported since the reset
  int mickey_x_ = 0, mickey_y_ = 0;  // remainder below one pixel
  int32_t count_x_ = 0, count_y_ = 0;
  uint8_t buttons_ = 0;
  // The states not yet read, oldest first; at most kUnreadStates, as a
  // program that reads no buttons (a screen of keys alone) must not gather
  // them without end.
  static constexpr size_t kUnreadStates = 16;
  std::deque<uint8_t> unread_;
  int wheel_ = 0;
};

}  // namespace tq::platform
