#include "platform/command/batch_file.h"

#include <algorithm>
#include <array>

#include "platform/command/command_line.h"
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

namespace {

// A label as it compares: up to the first blank, its first 8 characters,
// in upper case.
std::string label_key(std::string_view text) {
  text = trim_front(text);
  if (!text.empty() && text.front() == ':') text.remove_prefix(1);
  size_t end = 0;
  while (end < text.size() && !is_blank(text[end])) ++end;
  return upper(text.substr(0, std::min(end, kLabelLength)));
}

}  // namespace

std::optional<int64_t> find_label(Disk& disk, const std::string& dos_path, std::string_view label) {
  const std::string wanted = label_key(label);
  if (wanted.empty()) return std::nullopt;
  int64_t position = 0;
  for (;;) {
    const auto read = read_batch_line(disk, dos_path, position);
    if (read.status != BatchRead::Status::line) return std::nullopt;
    const auto text = trim_front(read.text);
    if (!text.empty() && text.front() == ':' && label_key(text) == wanted)
      return read.next_position;
    position = read.next_position;
  }
}

}  // namespace tq::platform::command
