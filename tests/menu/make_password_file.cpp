// A test tool: writes a tqpass.dat with the given passwords, readable and
// writable by its owner only, as setup keeps it.
//
//   make_password_file <file> <exit> <run> <submenu> <setup>
//
// An empty argument leaves its slot empty.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "formats/password_file.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: make_password_file <file> <exit> <run> <submenu> <setup>\n");
    return 2;
  }
  tq::formats::PasswordSlots slots{};
  for (size_t i = 0; i < slots.size(); ++i) {
    const std::string_view text = argv[i + 2];
    std::copy_n(text.begin(), std::min(text.size(), size_t{66}), slots[i].begin());
  }
  const auto bytes = tq::formats::encode_password_file(slots);
  if (!bytes) {
    std::fprintf(stderr, "make_password_file: a password that the file cannot hold\n");
    return 1;
  }
  const std::filesystem::path path = argv[1];
  { std::ofstream create(path, std::ios::binary | std::ios::trunc); }
  std::error_code ec;
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()),
            static_cast<std::streamsize>(bytes->size()));
  out.close();
  return out && !ec ? 0 : 1;
}
