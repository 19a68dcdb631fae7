// The batch file reader over any bytes, read line by line as the command
// interpreter does: it ends, every line is short and whole (no line end in
// it), and each read moves on, so that a batch file can never loop the
// reader or hand it more than a line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"
#include "platform/command/batch_file.h"
#include "platform/disk/disk.h"

namespace {

using tq::platform::Disk;
using tq::platform::command::BatchRead;
using tq::platform::command::kMaxBatchLine;
using tq::platform::command::read_batch_line;

// One folder for the whole run, mapped as C:; kept for as long as the
// process runs (removed by the exit handler).
const std::string& folder() {
  static const std::string* path = [] {
    char name[] = "/tmp/tqfuzz-batch-XXXXXX";
    if (!::mkdtemp(name)) std::abort();
    auto* kept = new std::string(name);
    std::atexit([] {
      ::unlink((folder() + "/RUN.BAT").c_str());
      ::rmdir(folder().c_str());
    });
    return kept;
  }();
  return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = folder() + "/RUN.BAT";
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) std::abort();
  if (size > 0) std::fwrite(data, 1, size, out);
  std::fclose(out);

  Disk disk({{'C', folder()}});
  int64_t position = 0;
  size_t lines = 0;
  for (;;) {
    const BatchRead line = read_batch_line(disk, "C:\\RUN.BAT", position);
    TQ_FUZZ_CHECK(line.status != BatchRead::Status::missing);
    if (line.status == BatchRead::Status::end) break;
    TQ_FUZZ_CHECK(line.text.size() <= kMaxBatchLine);
    TQ_FUZZ_CHECK(line.text.find('\n') == std::string::npos);
    TQ_FUZZ_CHECK(line.text.find('\x1a') == std::string::npos);
    // Each line takes at least one byte of the file and never goes back.
    TQ_FUZZ_CHECK(line.next_position < 0 || line.next_position > position);
    TQ_FUZZ_CHECK(line.next_position <= static_cast<int64_t>(size));
    TQ_FUZZ_CHECK(++lines <= size);
    if (line.next_position < 0) {
      TQ_FUZZ_CHECK(read_batch_line(disk, "C:\\RUN.BAT", line.next_position).status ==
                    BatchRead::Status::end);
      break;
    }
    position = line.next_position;
  }
  return 0;
}
