// A build tool: writes the starting settings files of the distribution
// folder, made by the same encoders that setup writes them with.
//
//   make_dist_files <folder>
//
// TQM.CFG: no special program, blank after 5 minutes, single click, no
// slide, entries top to bottom. COLORS.INF: the built-in colours.
// TQPASS.DAT: four empty passwords.
#include <cstdio>
#include <fstream>
#include <span>
#include <string>

#include "formats/color_set.h"
#include "formats/menu_config.h"
#include "formats/password_file.h"

namespace {

bool write_file(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "make_dist_files: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_dist_files <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  using namespace tq::formats;

  MenuConfig config;
  config.blank_delay = 5;
  const auto passwords = encode_password_file(PasswordSlots{});
  if (!passwords) return 1;

  bool ok = write_file(folder + "/TQM.CFG", encode_config(config));
  ok = write_file(folder + "/COLORS.INF", encode_colors(kBuiltinColors)) && ok;
  ok = write_file(folder + "/TQPASS.DAT", *passwords) && ok;
  return ok ? 0 : 1;
}
