// How a screen ends for good: it throws a Transition naming the screen that
// comes next, and only the program's top loop catches it and draws that
// screen afresh from the program state. The screen that was left never gets
// control back, and the stack is unwound, so going back to the menu screen
// a thousand times costs no more stack than going there once.
#pragma once

#include <functional>

namespace tq::common {

// The first screen of every program, where Escape in a line input field
// leads: the menu screen, setup's main screen, a fresh browser listing.
inline constexpr int kHomeScreen = 0;

// Deliberately not derived from std::exception, so that no handler for
// ordinary errors can swallow a change of screen on its way to the top loop.
struct Transition {
  int target = kHomeScreen;
};

// A program's top loop: draws screen `first`, and whenever a screen throws a
// Transition draws its target instead. Returns when a screen returns
// normally (the program ends). Anything else thrown passes through.
inline void run_screens(int first, const std::function<void(int target)>& draw) {
  int target = first;
  for (;;) {
    try {
      draw(target);
      return;
    } catch (const Transition& t) {
      target = t.target;
    }
  }
}

}  // namespace tq::common
