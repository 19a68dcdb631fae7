/*
 * Makes, finds and removes a session's private folder. create() first sweeps folders whose maker
 * is gone, then makes its own and names it in the environment, where
 * hand_off_folder_from_environment() finds it and checks it again. The SessionFolder object owns
 * the folder on disk and removes it when destroyed.
 */
#include "platform/session_folder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace tq::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolderPrefix = "tqmenu.";
constexpr mode_t kOthersBits = 0077;

// A folder (not a link) of this user's that nobody else may enter.
bool is_private_folder(const char* path) {
  struct stat st {};
  // lstat looks at the link itself, so a link to a private folder fails S_ISDIR.
  return ::lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & kOthersBits) == 0;
}

// The process that made a session folder, from its name (tqmenu.<pid>.XXXXXX).
pid_t maker_of(std::string_view name) {
  if (!name.starts_with(kFolderPrefix)) return 0;
  name.remove_prefix(kFolderPrefix.size());
  pid_t pid = 0;
  size_t digits = 0;
  for (; digits < name.size() && name[digits] >= '0' && name[digits] <= '9'; ++digits)
    pid = pid * 10 + (name[digits] - '0');
  // "tqmenu.123.abcdef" gives 123; without digits or the dot after them the result is 0, which the
  // sweep skips.
  return digits > 0 && digits < name.size() && name[digits] == '.' ? pid : 0;
}

// The folders that sessions killed outright (no handler could run) left.
void sweep_left_folders(const std::string& parent) {
  std::error_code ec;
  std::vector<fs::path> left;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t pid = maker_of(it->path().filename().string());
    // Signal 0 only probes. Just ESRCH proves the maker gone; with EPERM the process exists, and
    // its folder stays.
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH &&
        is_private_folder(it->path().c_str()))
      left.push_back(it->path());
  }
  // Removal waits until the listing is done, so that the iterator never walks a directory being
  // changed.
  for (const auto& folder : left) fs::remove_all(folder, ec);
}

}  // namespace

std::string runtime_folder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime && runtime[0] == '/' && is_private_folder(runtime))
    return runtime;
  if (const char* tmp = std::getenv("TMPDIR"); tmp && tmp[0] == '/') return tmp;
  return "/tmp";
}

std::optional<SessionFolder> SessionFolder::create(std::string& problem) {
  const std::string parent = runtime_folder();
  sweep_left_folders(parent);
  // mkdtemp replaces the six X's in place, so path then holds the real name.
  std::string path =
      parent + "/" + std::string(kFolderPrefix) + std::to_string(::getpid()) + ".XXXXXX";
  // mkdtemp makes it 0700 whatever the umask.
  if (!::mkdtemp(path.data())) {
    problem = "cannot make a folder for the session's hand-off files in " + parent + ": " +
              std::strerror(errno);
    ::unsetenv(kHandOffVariable);
    return std::nullopt;
  }
  ::setenv(kHandOffVariable, path.c_str(), 1);
  return SessionFolder(std::move(path));
}

SessionFolder::SessionFolder(SessionFolder&& other) noexcept : path_(std::move(other.path_)) {
  // A moved-from string may still hold text; cleared, it keeps the old object's destructor from
  // removing the folder.
  other.path_.clear();
}

SessionFolder::~SessionFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::optional<std::string> hand_off_folder_from_environment() {
  const char* folder = std::getenv(kHandOffVariable);
  if (!folder || !*folder) return std::nullopt;
  if (folder[0] != '/' || !is_private_folder(folder)) return std::string();
  return std::string(folder);
}

}  // namespace tq::platform
