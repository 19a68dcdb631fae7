// Writes that fail at each step in turn, through the failing host: a rewrite
// keeps the old file whole, says so and leaves no temporary file; a file
// written in place reports a close that loses its last bytes. And files that
// are not files, and readers that take no more than they can use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>

#include "disk_fixture.h"
#include "platform/sim/failing_host_fs.h"

namespace tq::platform {
namespace {

using sim::FailingHostFs;
using Step = FailingHostFs::Step;

// A host that counts the bytes read from its files.
class ReadCountingHost : public HostFs {
 public:
  HostError read(int fd, std::span<uint8_t> into, size_t& got) override {
    const HostError e = HostFs::read(fd, into, got);
    bytes_read += got;
    return e;
  }
  size_t bytes_read = 0;
};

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

// A menu or settings file is on the device before it takes its place; the
// files that only hand a choice to the next program are not waited for.
// Either kind replaces the old file whole, and only the new text is left.
TEST_F(DiskTest, OnlyFilesThatAreKeptAreFlushedToTheDevice) {
  const struct {
    const char* name;
    const char* host_name;
    int flushes;
  } cases[] = {{"tqm.dat", "TQM.DAT", 1},     {"tqm.cfg", "TQM.CFG", 1},
               {"tqsys.bat", "TQSYS.BAT", 0}, {"tqdos.inf", "TQDOS.INF", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(c_);
    fs::create_directories(c_);
    auto host = std::make_shared<FailingHostFs>();
    auto disk = make_disk(host);
    for (const char* text : {"old\n", "new text\n"}) {
      host->count_only();
      ASSERT_EQ(disk->write_file(c.name, text, FileMode::text), DosError::none);
      EXPECT_EQ(host->calls(Step::sync), c.flushes);
    }
    EXPECT_EQ(file_bytes(c_ / c.host_name), "new text\r\n");
    EXPECT_EQ(host_listing(c_), std::string(c.host_name) + "\n");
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

// A FIFO would block an open for ever, a link to /dev/zero feed a reader
// without end: neither is a file.
TEST_F(DiskTest, OnlyRegularFilesOpen) {
  ASSERT_EQ(::mkfifo((c_ / "TQM.DAT").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", c_ / "MENU1.DAT");
  auto disk = make_disk();
  for (const char* name : {"tqm.dat", "menu1.dat"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(disk->open(name, OpenMode::read, FileMode::text).error, DosError::access_denied);
    EXPECT_EQ(disk->open(name, OpenMode::read_write, FileMode::text).error,
              DosError::access_denied);
    EXPECT_EQ(disk->read_file(name, FileMode::text).error, DosError::access_denied);
  }
}

TEST_F(DiskTest, ReadersTakeNoMoreThanTheyCanUse) {
  std::string long_lines;
  for (int i = 0; i < 100; ++i) long_lines += std::string(200, static_cast<char>('a' + i % 26)) + "\r\n";
  put_file(c_ / "TQM.DAT", long_lines);
  auto disk = make_disk();
  const auto lines = disk->read_lines("tqm.dat", FileMode::text, 50, 81);
  ASSERT_TRUE(lines);
  std::string expected;
  for (int i = 0; i < 50; ++i) expected += std::string(81, static_cast<char>('a' + i % 26)) + "\n";
  EXPECT_EQ(lines.value, expected);
  const auto head = disk->read_file("tqm.dat", FileMode::binary, 49);
  ASSERT_TRUE(head);
  EXPECT_EQ(head.value, long_lines.substr(0, 49));

  // A file without line ends is not read to its end for its first line.
  fs::remove(c_ / "TQM.DAT");
  put_file(c_ / "TQM.DAT", "title");
  fs::resize_file(c_ / "TQM.DAT", uint64_t{64} << 20);
  auto counting = std::make_shared<ReadCountingHost>();
  auto counted = make_disk(counting);
  const auto first = counted->read_lines("tqm.dat", FileMode::text, 50, 81);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.value, "title" + std::string(76, '\0'));
  EXPECT_LE(counting->bytes_read, Disk::kWholeFileLimit + 65536);
}

// A crash between the write and the rename leaves a rewrite's temporary
// file; the next writer in that folder takes away those of processes that
// have ended, once they have lain there for a minute, and nothing else.
TEST_F(DiskTest, TheNextWriterSweepsTheTemporaryFilesOfEndedWriters) {
  const pid_t ended = ended_process_id();
  ASSERT_GT(ended, 0);
  const std::string gone = std::to_string(ended), running = std::to_string(getppid());
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  const auto lay = [&](const std::string& name, bool aged) {
    put_file(c_ / "TQMENU" / name, "half");
    if (aged) fs::last_write_time(c_ / "TQMENU" / name, old);
  };
  lay(".tqtmp." + gone + ".0", true);
  lay(".tqtmp." + gone + ".1", true);
  lay(".tqtmp." + gone + ".2", false);  // perhaps another machine's, still writing
  lay(".tqtmp." + running + ".0", true);
  lay(".tqtmp." + gone + ".x", true);  // not a name of ours
  lay(".tqtmp.", true);
  lay("KEEP.TXT", true);
  put_file(c_ / "OTHER" / (".tqtmp." + gone + ".0"), "half");
  fs::last_write_time(c_ / "OTHER" / (".tqtmp." + gone + ".0"), old);

  const std::string laid = host_listing(c_ / "TQMENU");
  auto disk = make_disk();
  EXPECT_EQ(disk->read_file("TQMENU\\KEEP.TXT", FileMode::binary).value, "half");
  EXPECT_EQ(host_listing(c_ / "TQMENU"), laid) << "a reader sweeps nothing";
  EXPECT_EQ(disk->write_file("TQMENU\\TQM.DAT", "menu", FileMode::text), DosError::none);
  std::set<std::string> left = {".tqtmp.",
                                ".tqtmp." + gone + ".2",
                                ".tqtmp." + gone + ".x",
                                ".tqtmp." + running + ".0",
                                "KEEP.TXT",
                                "TQM.DAT"};
  std::string expected;
  for (const auto& name : left) expected += name + "\n";
  EXPECT_EQ(host_listing(c_ / "TQMENU"), expected);
  EXPECT_TRUE(fs::exists(c_ / "OTHER" / (".tqtmp." + gone + ".0"))) << "only the writer's folder";
}

}  // namespace
}  // namespace tq::platform
