/*
 * Keeps the mouse state a DOS program polls, fed by the host. The feed methods write it; the
 * readers first call poll_input(), so that input already waiting can count in their answer.
 * Reading uses up motion, wheel notches and queued button states, while the pointer position
 * stays.
 */
#include "platform/mouse.h"

#include <algorithm>
#include <utility>

#include "platform/host.h"

namespace tq::platform {

namespace {
int16_t saturate16(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}
}  // namespace

bool Mouse::reset() {
  visible_ = 0;
  x_ = 320;
  y_ = 96;
  position_known_ = false;
  mickey_x_ = mickey_y_ = 0;
  count_x_ = count_y_ = 0;
  buttons_ = 0;
  unread_.clear();
  wheel_ = 0;
  return host_->mouse_available();
}

void Mouse::show() {
  // The counter stops at 1, so one hide always hides; after a reset and one hide (-1), two shows
  // are needed.
  if (visible_ < 1) ++visible_;
}

void Mouse::hide() {
  --visible_;
}

uint8_t Mouse::buttons() {
  host_->poll_input();
  if (unread_.empty()) return buttons_;
  const uint8_t oldest = unread_.front();
  unread_.pop_front();
  return oldest;
}

void Mouse::feed_buttons(uint8_t mask) {
  if (mask == buttons_) return;
  buttons_ = mask;
  // When full, the oldest change goes: the present state is always last.
  if (unread_.size() == kUnreadStates) unread_.pop_front();
  unread_.push_back(mask);
}

MouseMotion Mouse::motion() {
  host_->poll_input();
  MouseMotion m{saturate16(count_x_), saturate16(count_y_)};
  count_x_ = count_y_ = 0;
  return m;
}

int Mouse::wheel() {
  host_->poll_input();
  return std::exchange(wheel_, 0);
}

void Mouse::feed_wheel(int notches) {
  // The driver's counter is a signed byte.
  wheel_ = std::clamp(wheel_ + notches, -128, 127);
}

int Mouse::pixel_x() {
  host_->poll_input();
  return x_;
}

int Mouse::pixel_y() {
  host_->poll_input();
  return y_;
}

void Mouse::add_motion(int dx, int dy) {
  count_x_ = std::clamp<int32_t>(count_x_ + dx, -32768, 32767);
  count_y_ = std::clamp<int32_t>(count_y_ + dy, -32768, 32767);
}

void Mouse::feed_motion(int dx_mickeys, int dy_mickeys) {
  add_motion(dx_mickeys, dy_mickeys);
  // One pixel a mickey across, two mickeys a pixel down.
  mickey_x_ += dx_mickeys;
  mickey_y_ += dy_mickeys;
  x_ = std::clamp(x_ + mickey_x_, 0, 639);
  mickey_x_ = 0;
  // Division truncates towards zero, so the remainder keeps its sign: -3 mickeys move one pixel up
  // and leave -1 for the next report.
  const int py = mickey_y_ / 2;
  mickey_y_ -= py * 2;
  y_ = std::clamp(y_ + py, 0, 199);
}

void Mouse::feed_position(int column, int row) {
  column = std::clamp(column, 1, 80);
  row = std::clamp(row, 1, 25);
  // The motion must be counted before x_ and y_ change, as column() and row() read the old cell:
  // column 10 to 12 adds 16 mickeys.
  if (std::exchange(position_known_, true)) {
    add_motion((column - this->column()) * 8, (row - this->row()) * 16);
  }
  x_ = (column - 1) * 8;
  y_ = (row - 1) * 8;
}

}  // namespace tq::platform
