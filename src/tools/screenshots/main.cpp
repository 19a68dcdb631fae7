// screenshots: the README's pictures of the programs' screens.
//
//   screenshots OUTDIR FONT [SCENE...]
//
// runs each scene (all of them when none is named) on the sim machine and
// writes OUTDIR/<scene>.png from its video memory, drawn with the console
// font FONT (a .psf or .psf.gz file).
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/screenshots/bitmap_font.h"
#include "tools/screenshots/scenes.h"
#include "tools/screenshots/screen_picture.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: screenshots OUTDIR FONT [SCENE...]\n");
    return 2;
  }
  const std::string out = argv[1];
  const auto font = tq::tools::load_psf_file(argv[2]);
  if (!font) return 1;
  const auto wanted = [&](std::string_view name) {
    if (argc == 3) return true;
    for (int i = 3; i < argc; ++i)
      if (name == argv[i]) return true;
    return false;
  };
  int failures = 0, written = 0;
  for (const auto& scene : tq::tools::scenes()) {
    if (!wanted(scene.name)) continue;
    tq::platform::sim::SimDiskRig rig("CD");
    scene.run(rig);
    const std::string path = out + "/" + std::string(scene.name) + ".png";
    if (tq::tools::write_png(path, tq::tools::picture_of_screen(rig.machine.video, *font))) {
      std::printf("%s: %.*s\n", path.c_str(), static_cast<int>(scene.what.size()), scene.what.data());
      ++written;
    } else {
      ++failures;
    }
  }
  if (written + failures == 0) std::fprintf(stderr, "no such scene\n");
  return failures == 0 && written > 0 ? 0 : 1;
}
