/*
 * Hands calls on to HostFs until the one that fail_at planned comes up. The overrides that can
 * fail ask fails_now, which counts the call and decides. create_new never fails on purpose; it
 * only marks its descriptor, so that close can tell written files from read ones.
 */
#include "platform/sim/failing_host_fs.h"

namespace tq::platform::sim {

void FailingHostFs::count_only() {
  counts_ = {};
  armed_ = false;
  failed_ = false;
}

void FailingHostFs::fail_at(Step step, int n, std::optional<HostError> error) {
  count_only();
  armed_ = true;
  step_ = step;
  n_ = n;
  error_ = error;
}

// Counts even when nothing is armed. With n_ = 2 the first call passes, the second fails and the
// third passes again, since only an exact match fires.
bool FailingHostFs::fails_now(Step step) {
  const int count = ++counts_[index(step)];
  if (!armed_ || step != step_ || count != n_) return false;
  failed_ = true;
  return true;
}

HostError FailingHostFs::read(int fd, std::span<uint8_t> into, size_t& got) {
  if (!fails_now(Step::read)) return HostFs::read(fd, into, got);
  got = 0;
  return failure(HostError::other);
}

HostError FailingHostFs::write(int fd, std::span<const uint8_t> bytes, size_t& written) {
  // Marked before the failure, so the close of a file whose write failed still counts.
  written_fds_.insert(fd);
  if (!fails_now(Step::write)) return HostFs::write(fd, bytes, written);
  // Half gets out before the device is full.
  HostFs::write(fd, bytes.first(bytes.size() / 2), written);
  return failure(HostError::no_space);
}

HostError FailingHostFs::sync(int fd) {
  return fails_now(Step::sync) ? failure(HostError::other) : HostFs::sync(fd);
}

HostError FailingHostFs::create_new(const std::string& path, uint32_t permissions, int& fd) {
  const HostError e = HostFs::create_new(path, permissions, fd);
  if (e == HostError::none) written_fds_.insert(fd);
  return e;
}

HostError FailingHostFs::close(int fd) {
  // Forgotten before the close, as the system may give the same number to the next file opened.
  const bool written = written_fds_.erase(fd) > 0;
  // The descriptor goes all the same, as close(2) lets it go on an error.
  const HostError e = HostFs::close(fd);
  // Testing `written` first keeps the close of a file only read out of the count.
  return written && fails_now(Step::close) ? failure(HostError::other) : e;
}

HostError FailingHostFs::replace_transient(const std::string& from, const std::string& to) {
  return fails_now(Step::rename) ? failure(HostError::read_only)
                                 : HostFs::replace_transient(from, to);
}

HostError FailingHostFs::rename(const std::string& from, const std::string& to, bool replace) {
  return fails_now(Step::rename) ? failure(HostError::read_only)
                                 : HostFs::rename(from, to, replace);
}

}  // namespace tq::platform::sim
