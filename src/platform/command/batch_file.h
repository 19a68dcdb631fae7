// Reading a batch file one line at a time, as COMMAND.COM does: the file is
// opened, read from the position after the previous line and closed again
// for every line, so a batch file that rewrites itself, or the next batch
// file of a loop, is read as it stands when each line is due.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tq::platform {
class Disk;
}

namespace tq::platform::command {

// A batch line is at most this long; the rest of a longer line is skipped.
inline constexpr size_t kMaxBatchLine = 1024;

struct BatchRead {
  enum class Status { line, end, missing } status = Status::end;
  std::string text;           // the line without its line end (CR LF or LF)
  int64_t next_position = 0;  // where the next line starts; -1 after the end mark
};

// The line that starts at byte `position` of the batch file. A 1Ah byte ends
// the file, as in every DOS text file.
BatchRead read_batch_line(Disk& disk, const std::string& dos_path, int64_t position);

// Labels compare by their first 8 characters, in any case, as on DOS.
inline constexpr size_t kLabelLength = 8;

// Where the line after the label line ":label" starts, searched from the
// top of the batch file; nothing when no line has that label. A colon
// before `label` is not part of it.
std::optional<int64_t> find_label(Disk& disk, const std::string& dos_path, std::string_view label);

}  // namespace tq::platform::command
