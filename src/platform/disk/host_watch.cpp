// Folder watches on the host: inotify, on the local file systems where the
// kernel sees every change to a folder's names.
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/disk/host_dir.h"

namespace tq::platform {
namespace {

// Every change to the names: made, removed, moved in or out; a change of an
// entry's mode (the execute bit a search keeps); and the folder itself moved
// or removed (its watch then ends).
constexpr uint32_t kNameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// File systems whose every change passes through this kernel. Others
// (network, FUSE, overlay, ...) may change under it unseen.
constexpr int64_t kLocalFileSystems[] = {
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // xfs
    0x9123683E,  // btrfs
    0x01021994,  // tmpfs
    0xF2F52010,  // f2fs
};

bool is_local(const std::string& folder) {
  struct statfs fs {};
  if (statfs(folder.c_str(), &fs) != 0) return false;
  const auto type = static_cast<int64_t>(fs.f_type);
  return std::find(std::begin(kLocalFileSystems), std::end(kLocalFileSystems), type) !=
         std::end(kLocalFileSystems);
}

}  // namespace

HostFs::~HostFs() {
  end_watches();
  // Closing the queue waits for the kernel to let go of the watches ended
  // just now: some milliseconds, once, at the end of a long-lived process.
  if (watch_fd_ >= 0 && watch_pid_ == getpid()) ::close(watch_fd_);
}

int HostFs::watch_folder(const std::string& folder) {
  if (watch_fd_ >= 0 && watch_pid_ != getpid()) {
    // A forked child reading the parent's queue would take its news.
    watch_fd_ = -1;
    watches_.clear();
  }
  if (!watches_allowed_ || !is_local(folder)) return -1;
  if (watch_fd_ < 0) {
    watch_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_fd_ < 0) return -1;
    watch_pid_ = getpid();
  }
  const int watch = inotify_add_watch(watch_fd_, folder.c_str(), kNameChanges);
  if (watch < 0) return -1;
  if (std::find(watches_.begin(), watches_.end(), watch) == watches_.end())
    watches_.push_back(watch);
  return watch;
}

void HostFs::watch_changes(std::vector<int>& changed, bool& all) {
  changed.clear();
  all = false;
  if (watch_fd_ < 0) return;
  if (watch_pid_ != getpid()) {
    watch_fd_ = -1;
    watches_.clear();
    all = true;
    return;
  }
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(watch_fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;
    if (got <= 0) {
      // A queue that cannot be read says nothing: every watch may have heard,
      // and a new queue starts with the next watch.
      all = true;
      ::close(watch_fd_);
      watch_fd_ = -1;
      watches_.clear();
      return;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_Q_OVERFLOW) all = true;
      if (event->wd >= 0) changed.push_back(event->wd);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

void HostFs::end_watches() {
  // Each watch ends on its own: closing the queue would wait for the kernel.
  if (watch_fd_ >= 0 && watch_pid_ == getpid())
    for (const int watch : watches_) inotify_rm_watch(watch_fd_, watch);
  watches_.clear();
}

}  // namespace tq::platform
