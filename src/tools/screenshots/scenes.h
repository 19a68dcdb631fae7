// The scenes of the README's pictures: each lays out an installation on the
// sim machine, runs one of the programs with a few keys and leaves the
// screen as the user sees it when the keys have run out.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "platform/sim/sim_disk_rig.h"

namespace tq::tools {

struct Scene {
  std::string_view name;  // the picture is <name>.png
  std::string_view what;  // one line for the README's caption
  std::function<void(platform::sim::SimDiskRig&)> run;
};

std::span<const Scene> scenes();

}  // namespace tq::tools
