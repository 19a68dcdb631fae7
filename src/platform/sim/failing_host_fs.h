// The disk's host that fails on purpose: the fault-injection seam for tests
// of every writer (a full disk, a device error at the flush, a close or a
// rename that fails) and every reader (a device error at a read), as a
// temporary folder cannot fail on its own.
//
// Every SimDiskRig has one under its disk (rig.host_fs). A test of a writer
// first runs it once to count the calls of each step, then runs it again
// with a failure at each call in turn and checks that the old file is
// whole, the failure is reported and no temporary file is left:
//
//   rig.host_fs->count_only();
//   run_the_writer();
//   const int writes = rig.host_fs->calls(FailingHostFs::Step::write);
//   for (int n = 1; n <= writes; ++n) {
//     rig.put_file("TQMENU/TQM.DAT", old_bytes);        // the old file again
//     rig.host_fs->fail_at(FailingHostFs::Step::write, n);  // the n-th write from now
//     run_the_writer();
//     EXPECT_EQ(rig.file_bytes("TQMENU/TQM.DAT"), old_bytes);
//     EXPECT_TRUE(rig.host_fs->failed());
//     EXPECT_TRUE(rig.temporary_files().empty());
//   }
//
// Steps and their failures: a write fails as a full device (half the bytes
// get out first), a flush (sync) and a close as a device error, a rename
// as a refusal to write, a read as a device error with nothing read. A
// close counts only for a file that was created or written to, never for
// one only read; every read counts, of any file.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "platform/disk/host_dir.h"

namespace tq::platform::sim {

class FailingHostFs : public HostFs {
 public:
  enum class Step { write, sync, close, rename, read };
  static constexpr std::size_t kSteps = 5;

  // From now on calls are counted afresh and none fails.
  void count_only();
  // From now on calls are counted afresh and the `n`-th call of `step`
  // (1 for the next) fails, and only that one: with `error` when given,
  // else with the step's failure above.
  void fail_at(Step step, int n, std::optional<HostError> error = std::nullopt);
  // Calls of `step` since count_only or fail_at.
  int calls(Step step) const { return counts_[index(step)]; }
  // Whether the planned failure has happened.
  bool failed() const { return failed_; }

  HostError read(int fd, std::span<uint8_t> into, size_t& got) override;
  HostError write(int fd, std::span<const uint8_t> bytes, size_t& written) override;
  HostError sync(int fd) override;
  HostError close(int fd) override;
  HostError create_new(const std::string& path, uint32_t permissions, int& fd) override;
  HostError rename(const std::string& from, const std::string& to, bool replace) override;
  HostError replace_transient(const std::string& from, const std::string& to) override;

 private:
  static std::size_t index(Step step) { return static_cast<std::size_t>(step); }
  // Counts the call; true when it is the one to fail.
  bool fails_now(Step step);
  // The planned failure's error: the one given to fail_at, else `usual`.
  HostError failure(HostError usual) const { return error_.value_or(usual); }

  std::set<int> written_fds_;  // created or written to
  std::array<int, kSteps> counts_{};
  bool armed_ = false;
  Step step_ = Step::write;
  int n_ = 0;
  std::optional<HostError> error_;
  bool failed_ = false;
};

}  // namespace tq::platform::sim
