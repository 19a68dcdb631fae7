#include "platform/command/batch_file.h"

#include <array>

#include "platform/disk/disk.h"

namespace tq::platform::command {

BatchRead read_batch_line(Disk& disk, const std::string& dos_path, int64_t position) {
  BatchRead result;
  if (position < 0) return result;  // the end mark was read before
  // Binary mode: the position counts the bytes on the disk, CR included.
  const auto handle = disk.open(dos_path, OpenMode::read, FileMode::binary);
  if (!handle) {
    result.status = BatchRead::Status::missing;
    return result;
  }
  const int fd = handle.value;
  if (!disk.seek(fd, position, SeekFrom::start)) {
    disk.close(fd);
    result.status = BatchRead::Status::missing;
    return result;
  }
  std::array<uint8_t, 256> chunk{};
  int64_t at = position;
  bool any = false, ended = false;
  while (!ended) {
    const auto got = disk.read(fd, chunk);
    if (!got || got.value == 0) break;
    for (size_t i = 0; i < got.value; ++i) {
      const char c = static_cast<char>(chunk[i]);
      if (c == '\x1A') {
        ended = true;
        // Nothing after the end mark is read, now or next time.
        at = -1;
        break;
      }
      ++at;
      any = true;
      if (c == '\n') {
        ended = true;
        break;
      }
      if (result.text.size() < kMaxBatchLine) result.text += c;
    }
  }
  disk.close(fd);
  if (!any) {
    result.status = BatchRead::Status::end;
    return result;
  }
  if (!result.text.empty() && result.text.back() == '\r') result.text.pop_back();
  result.status = BatchRead::Status::line;
  result.next_position = at;
  return result;
}

}  // namespace tq::platform::command
