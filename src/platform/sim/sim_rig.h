// A whole machine on the sim host, for tests: construct, script, run.
#pragma once

#include <functional>

#include "platform/machine.h"
#include "platform/sim/screen_dump.h"
#include "platform/sim/sim_host.h"

namespace tq::platform::sim {

struct SimRig {
  SimHost host;
  SharedState state;
  Machine machine{host, state};

  // Runs `program` until it returns or the script runs out while it waits for
  // input. True when the script ran out.
  bool run(const std::function<void()>& program) {
    try {
      program();
    } catch (const ScriptEnded&) {
      return true;
    }
    return false;
  }

  std::string dump(int from_row = 1, int to_row = 25) const {
    return dump_screen(machine.video, from_row, to_row);
  }
};

}  // namespace tq::platform::sim
