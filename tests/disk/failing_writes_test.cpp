// Writes that fail at each step in turn, through the failing host: a rewrite
// keeps the old file whole, says so and leaves no temporary file; a file
// written in place reports a close that loses its last bytes.
#include <gtest/gtest.h>

#include "disk_fixture.h"
#include "platform/sim/failing_host_fs.h"

namespace tq::platform {
namespace {

using sim::FailingHostFs;
using Step = FailingHostFs::Step;

TEST_F(DiskTest, ARewriteFailingAtAnyStepKeepsTheOldFile) {
  const std::string old_text = "old\r\ntext\r\n";
  for (Step step : {Step::write, Step::sync, Step::close, Step::rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    put_file(c_ / "TQM.DAT", old_text);
    auto host = std::make_shared<FailingHostFs>();
    auto disk = make_disk(host);
    host->fail_at(step, 1);
    EXPECT_NE(disk->write_file("tqm.dat", "new\ntext\n", FileMode::text), DosError::none);
    EXPECT_TRUE(host->failed());
    EXPECT_EQ(file_bytes(c_ / "TQM.DAT"), old_text);
    EXPECT_EQ(host_listing(c_), "TQM.DAT\n") << "no temporary file is left";
  }
}

TEST_F(DiskTest, AFileWrittenInPlaceReportsAFailedClose) {
  put_file(c_ / "LOG.TXT", "abc");
  auto host = std::make_shared<FailingHostFs>();
  auto disk = make_disk(host);
  const auto handle = disk->open("log.txt", OpenMode::write, FileMode::binary);
  ASSERT_TRUE(handle);
  ASSERT_TRUE(disk->write(handle.value, bytes_of("xyz")));
  host->fail_at(Step::close, 1);
  EXPECT_EQ(disk->close(handle.value), DosError::write_fault);

  const auto reading = disk->open("log.txt", OpenMode::read, FileMode::binary);
  ASSERT_TRUE(reading);
  host->fail_at(Step::close, 1);
  EXPECT_EQ(disk->close(reading.value), DosError::none) << "nothing written, nothing lost";
}

}  // namespace
}  // namespace tq::platform
