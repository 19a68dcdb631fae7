/*
 * Gives the disk code its view of the host's file system through POSIX and Linux calls, turning
 * errno values into HostError and struct stat into HostStat with DOS date and time. Callers list a
 * folder first and then look at its entries in bulk, since a listing gives only names and rough
 * kinds. Descriptors are plain ints that the caller owns after a successful open, create or lock
 * and must close; a failed one leaves -1. The process's credentials and the umask are read once
 * and reused, so later changes to either go unnoticed.
 */
#include "platform/disk/host_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace tq::platform {
namespace {

// Several errno values may share one HostError, and one without a case of its own becomes `other`.
// The error_code values of std::filesystem pass through here too, as on POSIX they are errno
// numbers.
HostError from_errno(int e) {
  switch (e) {
    case 0:
      return HostError::none;
    case ENOENT:
      return HostError::not_found;
    case ENOTDIR:
      return HostError::not_directory;
    case EEXIST:
      return HostError::exists;
    case ENOTEMPTY:
      return HostError::not_empty;
    case EACCES:
    case EPERM:
      return HostError::access_denied;
    case EROFS:
      return HostError::read_only;
    case ENOSPC:
    case EDQUOT:
      return HostError::no_space;
    case EISDIR:
      return HostError::is_directory;
    case ELOOP:
      return HostError::link_loop;
    case EFBIG:
    case EOVERFLOW:
      return HostError::too_large;
    default:
      return HostError::other;
  }
}

HostError last_error() {
  return from_errno(errno);
}

// For calls that return a negative number on failure. It must get the result directly, before
// another call can overwrite errno.
HostError check(int result) {
  return result < 0 ? last_error() : HostError::none;
}

// Who this process is, for the write bit that applies to it; taken once,
// as our programs never change who they run as.
struct Credentials {
  uid_t uid = geteuid();
  gid_t gid = getegid();
  std::vector<gid_t> groups = supplementary_groups();

  // Asks for the count first, then fetches that many. If the second call fails, the list is left
  // empty and only the user and the effective group count.
  static std::vector<gid_t> supplementary_groups() {
    const int count = getgroups(0, nullptr);
    if (count <= 0) return {};
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    groups.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return groups;
  }

  // `bits` the owner's, the group's and the others' bit of one permission,
  // in that order.
  bool bit_applies(const struct stat& st, const mode_t (&bits)[3]) const {
    // The first class that matches decides alone, as in the kernel: an owner with mode 0077 is
    // refused here although group and others have the bit.
    if (st.st_uid == uid) return (st.st_mode & bits[0]) != 0;
    // The effective group is compared by itself because POSIX leaves open whether getgroups()
    // includes it.
    if (st.st_gid == gid || std::find(groups.begin(), groups.end(), st.st_gid) != groups.end())
      return (st.st_mode & bits[1]) != 0;
    return (st.st_mode & bits[2]) != 0;
  }
  bool write_bit_applies(const struct stat& st) const {
    static constexpr mode_t kWrite[3] = {S_IWUSR, S_IWGRP, S_IWOTH};
    return bit_applies(st, kWrite);
  }
  bool execute_bit_applies(const struct stat& st) const {
    static constexpr mode_t kExecute[3] = {S_IXUSR, S_IXGRP, S_IXOTH};
    return bit_applies(st, kExecute);
  }
};

const Credentials& credentials() {
  static const Credentials who;
  return who;
}

// Packs local time into the two DOS words: 5 March 2024 gives 44 << 9 | 3 << 5 | 5 = 0x5865, and
// 13:45:30 gives 13 << 11 | 45 << 5 | 15 = 0x6DAF. On a time before 1980 or one that cannot be
// converted both fields keep what fill_stat's reset left in them.
void set_dos_time(time_t when, HostStat& out) {
  struct tm local {};
  if (!localtime_r(&when, &local)) return;
  const int year = local.tm_year + 1900;
  if (year < 1980) return;  // DOS dates start in 1980
  // Years past 2107 are held there, as 127 is the most the seven year bits can carry; month and
  // day stay as they are.
  out.dos_date = static_cast<uint16_t>(((std::min(year, 2107) - 1980) << 9) |
                                       ((local.tm_mon + 1) << 5) | local.tm_mday);
  // Seconds are stored in pairs. A leap second of 60 is cut to 59 first, so that it gives 29, the
  // highest valid value.
  out.dos_time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                       (std::min(local.tm_sec, 59) / 2));
}

int64_t nanoseconds(const struct timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// `dos_times` false skips the conversion to local time, which a caller looking at many entries can
// do without; `modified_ns` is filled either way.
void fill_stat(const struct stat& st, const Credentials& who, HostStat& out,
               bool dos_times = true) {
  out = {};
  out.is_directory = S_ISDIR(st.st_mode);
  out.writable = who.write_bit_applies(st);
  // Regular files only: on a folder the execute bit means leave to search it.
  out.executable = S_ISREG(st.st_mode) && who.execute_bit_applies(st);
  out.size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  out.permissions = st.st_mode & 07777;
  if (dos_times) set_dos_time(st.st_mtime, out);
  out.device = st.st_dev;
  out.inode = st.st_ino;
  out.modified_ns = nanoseconds(st.st_mtim);
}

// A link counts as unknown because its target may be a folder, and some file systems report no
// type at all; only a stat of the entry settles these.
EntryKind kind_of(unsigned char d_type) {
  switch (d_type) {
    case DT_DIR:
      return EntryKind::directory;
    case DT_UNKNOWN:
    case DT_LNK:
      return EntryKind::unknown;
    default:
      return EntryKind::other;
  }
}

// Below this many entries one thread looks at them all: starting threads
// costs more than it saves.
constexpr size_t kEntriesPerThread = 4096;
constexpr unsigned kMostThreads = 8;

// Indexed by HostError.
constexpr const char* kHostErrorTexts[] = {
    "no error",
    "no such file or folder",
    "a part of the path is not a folder",
    "it exists already",
    "the folder is not empty",
    "permission denied",
    "the file system is read-only",
    "no space left on the device",
    "it is a folder",
    "not a regular file",
    "too many levels of symbolic links",
    "the file is too large",
    "an input/output or other error of the host",
};
// Catches an error added without its text or the reverse, but not two texts in the wrong order.
static_assert(std::size(kHostErrorTexts) == static_cast<size_t>(HostError::other) + 1);

}  // namespace

const char* host_error_text(HostError e) {
  return kHostErrorTexts[static_cast<size_t>(e)];
}

HostError HostFs::list(const std::string& folder, HostEntries& entries) {
  entries = {};
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return last_error();
  // readdir() returns null both at the end and on an error, and only errno tells them apart. It is
  // therefore zeroed before each call, and a zero after the loop becomes `none`.
  errno = 0;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") entries.add(name, kind_of(entry->d_type));
    errno = 0;
  }
  return last_error();
}

// Follows links, so a link is described by its target and a dangling one is `not_found`.
HostError HostFs::stat(const std::string& path, HostStat& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) < 0) return last_error();
  fill_stat(st, credentials(), out);
  return HostError::none;
}

// Fills `out` and `errors` at the index of each name. One entry's failure leaves the others alone,
// while a folder that cannot be opened puts the same error on all of them.
void HostFs::stat_entries(const std::string& folder, std::span<const std::string_view> names,
                          std::vector<HostStat>& out, std::vector<HostError>& errors,
                          bool dos_times) {
  out.assign(names.size(), HostStat{});
  errors.assign(names.size(), HostError::none);
  // Names are looked up relative to this descriptor, which saves walking the folder's path again
  // for each entry.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    errors.assign(names.size(), last_error());
    return;
  }
  const Credentials& who = credentials();
  // Each call works on its own range and writes only those elements, so the threads need no lock.
  // errno is per thread as well.
  const auto look_at = [&](size_t first, size_t end) {
    std::string name;
    for (size_t k = first; k < end; ++k) {
      struct stat st {};
      name.assign(names[k]);
      if (fstatat(dir, name.c_str(), &st, 0) < 0)
        errors[k] = last_error();
      else
        fill_stat(st, who, out[k], dos_times);
    }
  };
  // The division rounds down: 8191 names give 1 and stay on this thread, 10000 give 2 with a share
  // of 5000 each. hardware_concurrency() may return 0, which counts as 1.
  const unsigned threads = static_cast<unsigned>(std::min<size_t>(
      {names.size() / kEntriesPerThread, kMostThreads,
       std::max(1u, std::thread::hardware_concurrency())}));
  if (threads <= 1) {
    look_at(0, names.size());
  } else {
    std::vector<std::thread> helpers;
    // Rounded up so that the shares cover all names: 9001 names on 2 threads give 4501, and the
    // helper's range ends at 9001 by the min().
    const size_t share = (names.size() + threads - 1) / threads;
    for (unsigned t = 1; t < threads; ++t)
      helpers.emplace_back(look_at, std::min(names.size(), t * share),
                           std::min(names.size(), (t + 1) * share));
    look_at(0, share);
    for (auto& helper : helpers) helper.join();
  }
  ::close(dir);
}

HostError HostFs::make_directory(const std::string& path) {
  return check(mkdir(path.c_str(), 0777));
}

HostError HostFs::make_directories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return from_errno(ec.value());
}

HostError HostFs::remove_file(const std::string& path) {
  return check(unlink(path.c_str()));
}

HostError HostFs::remove_directory(const std::string& path) {
  const HostError e = check(rmdir(path.c_str()));
  return e == HostError::exists ? HostError::not_empty : e;  // some systems say EEXIST
}

// With `replace` false an existing `to` is left untouched and reported as `exists`.
HostError HostFs::rename(const std::string& from, const std::string& to, bool replace) {
  if (replace) return check(::rename(from.c_str(), to.c_str()));
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return HostError::none;
  if (errno != EINVAL && errno != ENOSYS) return last_error();
  // A file system without RENAME_NOREPLACE: check, then rename.
  struct stat st {};
  // lstat() rather than stat(), so that a dangling link at `to` counts as existing too.
  if (lstat(to.c_str(), &st) == 0) return HostError::exists;
  return check(::rename(from.c_str(), to.c_str()));
}

// Puts `from` in the place of `to` and leaves no `from` behind. Swapping the two means `to` names
// a whole file at every moment, the new one or the old one.
HostError HostFs::replace_transient(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0)
    return check(::rename(from.c_str(), to.c_str()));  // no old file, or no swapping here
  ::unlink(from.c_str());           // the old file, now under the temporary name
  return HostError::none;
}

HostError HostFs::free_space(const std::string& path, uint64_t& bytes) {
  struct statvfs st {};
  if (::statvfs(path.c_str(), &st) != 0) return last_error();
  // f_bavail counts the blocks open to ordinary users, without the reserve for root, in units of
  // f_frsize.
  bytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  return HostError::none;
}

HostError HostFs::open(const std::string& path, HostOpen how, int& fd) {
  const int flags = how == HostOpen::read ? O_RDONLY : how == HostOpen::write ? O_WRONLY : O_RDWR;
  // Without blocking: a FIFO would wait for a writer for ever. Only a
  // regular file is a file; a device or a FIFO is refused.
  fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  // ENXIO is what opening a FIFO for writing gives when nobody reads it, so it is refused like
  // other special files.
  if (fd < 0) return errno == ENXIO ? HostError::access_denied : last_error();
  struct stat st {};
  const bool known = fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return known && S_ISDIR(st.st_mode) ? HostError::is_directory : HostError::not_a_file;
  }
  // O_NONBLOCK stays: reads and writes of a regular file never wait anyway.
  return HostError::none;
}

// O_EXCL makes the check and the creation one step, and a link at `path`, even a dangling one,
// counts as existing. The umask still cuts `permissions` down, unlike in set_permissions.
HostError HostFs::create_new(const std::string& path, uint32_t permissions, int& fd) {
  fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
  return fd < 0 ? last_error() : HostError::none;
}

// Makes one successful read, which may bring fewer bytes than asked for; `got` of 0 for a
// non-empty `into` means the end of the file.
HostError HostFs::read(int fd, std::span<uint8_t> into, size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(fd, into.data(), into.size());
    if (n >= 0) {
      got = static_cast<size_t>(n);
      return HostError::none;
    }
    if (errno != EINTR) return last_error();
  }
}

// Goes on after short writes until all bytes are out. On failure `written` tells how many got
// through.
HostError HostFs::write(int fd, std::span<const uint8_t> bytes, size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return last_error();
    // Without this a write that takes nothing and reports no error would loop for ever.
    if (n == 0) return HostError::no_space;
    written += static_cast<size_t>(n);
  }
  return HostError::none;
}

HostError HostFs::seek(int fd, int64_t offset, HostSeek from, int64_t& position) {
  const int whence = from == HostSeek::start     ? SEEK_SET
                     : from == HostSeek::current ? SEEK_CUR
                                                 : SEEK_END;
  const off_t at = lseek(fd, static_cast<off_t>(offset), whence);
  if (at < 0) return last_error();
  position = at;
  return HostError::none;
}

HostError HostFs::set_permissions(int fd, uint32_t permissions) {
  return check(fchmod(fd, static_cast<mode_t>(permissions)));
}

HostError HostFs::set_size(int fd, int64_t size) {
  return check(ftruncate(fd, static_cast<off_t>(size)));
}

HostError HostFs::sync(int fd) {
  return check(fsync(fd));
}

// A file's own fsync need not save its name; syncing the folder makes a creation or rename in it
// last.
HostError HostFs::sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return last_error();
  const HostError e = check(fsync(fd));
  ::close(fd);
  return e;
}

HostError HostFs::close(int fd) {
  return check(::close(fd));
}

HostError HostFs::read_whole(const std::string& path, std::string& bytes, size_t max_bytes) {
  bytes.clear();
  int fd = -1;
  if (const HostError e = open(path, HostOpen::read, fd); e != HostError::none) return e;
  std::vector<uint8_t> chunk(65536);
  for (;;) {
    size_t got = 0;
    if (const HostError e = read(fd, chunk, got); e != HostError::none) {
      bytes.clear();  // a file read halfway is no file
      close(fd);
      return e;
    }
    if (got == 0) break;
    // `bytes` never exceeds `max_bytes`, so the subtraction cannot wrap. With a limit of 100000, a
    // first chunk of 65536 leaves 34464, and a second full chunk is too large; a file of exactly
    // the limit passes.
    if (got > max_bytes - bytes.size()) {
      bytes.clear();
      close(fd);
      return HostError::too_large;
    }
    bytes.append(reinterpret_cast<const char*>(chunk.data()), got);
  }
  return close(fd);
}

namespace {

// Waits for the exclusive lock on an open descriptor; closes it on failure.
HostError lock_exclusive(int& fd) {
  // errno is still that of the caller's open(), so nothing may come between the two.
  if (fd < 0) return last_error();
  while (flock(fd, LOCK_EX) < 0) {
    if (errno == EINTR) continue;
    const HostError e = last_error();
    ::close(fd);
    fd = -1;
    return e;
  }
  return HostError::none;
}

}  // namespace

// The file is made when missing and its contents are left alone. The lock lasts until the
// descriptor, with any duplicates, is closed.
HostError HostFs::lock(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  return lock_exclusive(fd);
}

// flock() accepts a read-only descriptor, so a folder can be locked without a lock file in it.
HostError HostFs::lock_folder(const std::string& folder, int& fd) {
  fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return lock_exclusive(fd);
}

namespace {

std::string without_trailing_slash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// Works on the text alone, without following links: "/a/b/../c/" becomes "/a/c" even where b is a
// link to elsewhere.
std::string HostFs::lexical(const std::string& path) const {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  return without_trailing_slash((ec ? std::filesystem::path(path) : absolute).lexically_normal());
}

// Resolves links in the part of the path that exists and treats the rest as text, so a file yet to
// be made has a canonical path too.
std::string HostFs::canonical(const std::string& path) const {
  std::error_code ec;
  const auto resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? lexical(path) : without_trailing_slash(resolved.lexically_normal());
}

uint64_t HostFs::process_id() const {
  return static_cast<uint64_t>(getpid());
}

bool HostFs::process_runs(uint64_t pid) const {
  // kill() takes 0 and negative numbers as process groups, and a value past pid_t's range could
  // turn into one.
  if (pid == 0 || pid > static_cast<uint64_t>(std::numeric_limits<pid_t>::max())) return false;
  // Signal 0 sends nothing and only checks; EPERM means the process exists but belongs to someone
  // else.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

uint32_t HostFs::umask_bits() const {
  // Read once for this view of the host. Reading it sets it: nothing that
  // makes files runs beside the caller, so none sees it changed meanwhile.
  if (umask_bits_) return *umask_bits_;
  const mode_t mask = ::umask(022);
  ::umask(mask);
  umask_bits_ = static_cast<uint32_t>(mask & 0777);
  return *umask_bits_;
}

// Wall-clock time, on the same scale as `modified_ns`, so that FolderCache::keep can subtract one
// from the other.
int64_t HostFs::now_ns() const {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
}

// The root already ends in a slash: "/" and "x" give "/x", not "//x".
std::string join_host_path(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace tq::platform
