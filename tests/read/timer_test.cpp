/*
 * Runs the countdown against a host that notes the number on the screen whenever the program
 * waits, then compares these sights and the final screen with what is expected. Host and machine
 * work on one shared state, so the host can read the number straight from the video cells. Time is
 * virtual and moves on in the waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/sim/screen_dump.h"
#include "platform/sim/sim_host.h"
#include "timer/timer_program.h"

namespace tq::timer {
namespace {

using platform::Machine;
using platform::SharedState;
using platform::WaitFor;

// The number the timer shows, each time the program waits, with the time.
struct Sight {
  int64_t at_ms;
  std::string number;
  friend bool operator==(const Sight&, const Sight&) = default;
};

// Keeps only a pointer to the state, which must outlive the host and be the one the machine draws
// on.
class WatchingHost : public platform::sim::SimHost {
 public:
  explicit WatchingHost(const SharedState& state) : state_(&state) {}
  void wait(int64_t deadline_ms, WaitFor why) override {
    // Noted before the base class moves the time on, so the sight has the moment at which the wait
    // began.
    sights.push_back({now_ms(), number()});
    SimHost::wait(deadline_ms, why);
  }
  std::string number() const {
    const auto& cells = state_->video.cells;
    // A cell is two bytes, the character and then its attribute, and rows and columns count from
    // 1; hence the - 1 terms and the factor 2.
    std::string s;
    for (int x = kUnitsColumn - 1; x <= kUnitsColumn; ++x)
      s += static_cast<char>(cells[((kNumberRow - 1) * 80 + x - 1) * 2]);
    return s;
  }
  std::vector<Sight> sights;

 private:
  const SharedState* state_;
};

// The box the menu program opens before it runs the timer.
void draw_menu_box(platform::Video& video) {
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) video.set_cell(x, y, 0xB1, 0x47);
  for (int y = 6; y <= 17; ++y)
    for (int x = 25; x <= 55; ++x) video.set_cell(x, y, 0, 0x0F);
  const std::string title = "SECONDS TILL DETONATION";
  for (size_t i = 0; i < title.size(); ++i)
    video.set_char(29 + static_cast<int>(i), 7, static_cast<uint8_t>(title[i]));
}

TEST(Timer, CountsFromTenToZeroOneStepASecondInTheBox) {
  SharedState state;
  WatchingHost host(state);
  Machine machine(host, state);
  draw_menu_box(machine.video);
  machine.video.set_cursor(3, 4);
  // Copied after the box and the cursor are set and before the run, as the reference for what may
  // change.
  SharedState before = state;

  EXPECT_EQ(run_timer_program(machine, {"TIMER.EXE"}), 0);

  // Ten sights: "10" at 0 ms, " 9" at 1000, down to " 1" at 9000. The program does not wait on the
  // zero, so that is read from the screen after the run.
  std::vector<Sight> expected;
  for (int n = 10; n >= 1; --n)
    expected.push_back({(10 - n) * 1000LL, n == 10 ? "10" : " " + std::to_string(n)});
  EXPECT_EQ(host.sights, expected);
  EXPECT_EQ(host.number(), " 0");
  EXPECT_EQ(host.now_ms(), 10000) << "ten seconds of the machine's time";

  // Only the two cells of the number changed, and only their characters.
  for (int x = kUnitsColumn - 1; x <= kUnitsColumn; ++x)
    before.video.cells[((kNumberRow - 1) * 80 + x - 1) * 2] =
        state.video.cells[((kNumberRow - 1) * 80 + x - 1) * 2];
  // Only character bytes were copied over, so a changed attribute in the number's cells would fail
  // here too.
  EXPECT_EQ(before.video.cells, state.video.cells)
      << platform::sim::dump_screen(machine.video, 5, 18);
  EXPECT_EQ(machine.video.attr_at(kUnitsColumn, kNumberRow), 0x0F);
  EXPECT_EQ(machine.video.cursor_x(), 3);
  EXPECT_EQ(machine.video.cursor_y(), 4);
}

}  // namespace
}  // namespace tq::timer
