/*
 * Carries the password slots between disk and memory, leaving the byte format to the decoder and
 * encoder. Both directions hold the encoded bytes in a local buffer and wipe it before returning.
 */
#include "common/password_store.h"

#include <array>
#include <span>
#include <string_view>

namespace tq::common {

namespace {
constexpr std::string_view kPasswordFile = "tqpass.dat";
}  // namespace

PasswordFileRead read_password_file(platform::Disk& disk, formats::PasswordSlots& into) {
  const auto handle =
      disk.open(kPasswordFile, platform::OpenMode::read_write, platform::FileMode::text);
  if (!handle) return PasswordFileRead::missing;
  // Bytes after the 284 of the file are not read; a shorter file reads as
  // tampered with.
  std::array<uint8_t, formats::kPasswordFileSize> bytes{};
  size_t got = 0;
  // A read may deliver fewer bytes than asked, so reading goes on at offset `got` until the buffer
  // is full, the file ends or a read fails; a failure part way therefore looks like a short file.
  while (got < bytes.size()) {
    const auto n = disk.read(handle.value, std::span(bytes).subspan(got));
    if (!n || n.value == 0) break;
    got += n.value;
  }
  disk.close(handle.value);
  auto slots = formats::decode_password_file(std::span(bytes).first(got));
  formats::wipe_secret(std::span(bytes));
  if (!slots) return PasswordFileRead::tampered;
  into = *slots;
  // The optional still holds its own copy after the assignment.
  formats::wipe_secret(*slots);
  return PasswordFileRead::loaded;
}

platform::DosError write_password_file(platform::Disk& disk, const formats::PasswordSlots& slots) {
  auto bytes = formats::encode_password_file(slots);
  if (!bytes) return platform::DosError::invalid_handle;
  const platform::DosError e = disk.write_file(
      kPasswordFile, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
      platform::FileMode::text);
  formats::wipe_secret(std::span(*bytes));
  return e;
}

}  // namespace tq::common
