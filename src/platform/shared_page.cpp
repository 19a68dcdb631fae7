#include "platform/shared_page.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/video.h"

namespace tq::platform {

struct SharedPage::Layout {
  static constexpr uint32_t kViewMagic = 0x31565154;  // "TQV1": a view was left
  SharedState state;
  uint32_t view_magic = 0;
  char view_drive = 'C';
  std::array<char, 1024> view_directories{};
  volatile int32_t ending_signal = 0;
  static constexpr uint32_t kEndMagic = 0x31455154;  // "TQE1": the session ends
  uint32_t end_magic = 0;
  int32_t end_code = 0;
};

namespace {

// Files this process created and must remove, also when a program ends
// through exit() and no destructor runs.
std::mutex& cleanup_mutex() {
  static std::mutex m;
  return m;
}
std::vector<std::string>& files_to_remove() {
  static std::vector<std::string> files;
  return files;
}
void remove_files_at_exit() {
  std::lock_guard lock(cleanup_mutex());
  for (const auto& f : files_to_remove()) ::unlink(f.c_str());
  files_to_remove().clear();
}
void remember_file(const std::string& path) {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(remove_files_at_exit); });
  std::lock_guard lock(cleanup_mutex());
  files_to_remove().push_back(path);
}
void forget_file(const std::string& path) {
  std::lock_guard lock(cleanup_mutex());
  auto& files = files_to_remove();
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
}

std::string page_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    struct stat st {};
    if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && ::access(runtime, W_OK) == 0)
      return runtime;
  }
  return "/tmp";
}

}  // namespace

namespace {

// The page's path as the children open it: through this process's
// descriptor.
std::string by_descriptor(int fd) {
  return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
}

}  // namespace

SharedPage SharedPage::create() {
  SharedPage page;
  // Best of all the file has no name: the children reach it through this
  // process's descriptor, and nothing is left behind however this process
  // ends (a signal, a size limit, a closed terminal). A memory file has none
  // from the start; else a temporary file loses its name before anything
  // can fail, and without /proc keeps it until this process removes it.
  int fd = ::memfd_create("tqmenu-page", MFD_CLOEXEC);
  // The owner's alone, as a temporary file is.
  bool nameless = fd >= 0 && ::fchmod(fd, 0600) == 0 &&
                  ::access(by_descriptor(fd).c_str(), R_OK | W_OK) == 0;
  std::vector<char> name;
  if (!nameless) {
    if (fd >= 0) ::close(fd);
    std::string path = page_folder() + "/tqmenu-page-XXXXXX";
    name.assign(path.begin(), path.end());
    name.push_back('\0');
    // mkstemp makes the file with mode 0600 and O_EXCL: nobody else's file.
    fd = ::mkstemp(name.data());
    if (fd >= 0) {
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
      nameless =
          ::access(by_descriptor(fd).c_str(), R_OK | W_OK) == 0 && ::unlink(name.data()) == 0;
      if (!nameless) remember_file(name.data());
    }
  }
  if (fd >= 0) {
    void* mem = MAP_FAILED;
    if (::ftruncate(fd, sizeof(Layout)) == 0)
      mem = ::mmap(nullptr, sizeof(Layout), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mem != MAP_FAILED) {
      page.layout_ = new (mem) Layout{};
      page.mapped_size_ = sizeof(Layout);
      if (nameless) {
        page.fd_ = fd;
        page.name_ = by_descriptor(fd);
      } else {
        ::close(fd);
        page.name_ = name.data();
        page.owner_ = true;
      }
    } else {
      ::close(fd);
      if (!nameless) {
        ::unlink(name.data());
        forget_file(name.data());
      }
    }
  }
  if (!page.layout_) {
    page.private_ = std::make_unique<Layout>();
    page.layout_ = page.private_.get();
  }
  // A machine starts in the colour text mode: blanks in 07h, so that the
  // first DOS output is readable.
  Video(page.layout_->state.video).set_text_mode();
  return page;
}

std::optional<SharedPage> SharedPage::open(const std::string& path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  // Opened through the link /proc gives for the creator's descriptor; the
  // checks below make sure it is a page of this user.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  void* mem = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
      st.st_size == static_cast<off_t>(sizeof(Layout)))
    mem = ::mmap(nullptr, sizeof(Layout), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (mem == MAP_FAILED) return std::nullopt;
  auto* layout = static_cast<Layout*>(mem);
  if (layout->state.magic != SharedState::kMagic || layout->state.size != sizeof(SharedState)) {
    ::munmap(mem, sizeof(Layout));
    return std::nullopt;
  }
  SharedPage page;
  page.layout_ = layout;
  page.mapped_size_ = sizeof(Layout);
  page.name_ = path;
  return page;
}

SharedPage SharedPage::from_environment() {
  if (const char* name = std::getenv(kSharedPageVariable)) {
    if (auto page = open(name)) return std::move(*page);
  }
  return create();
}

SharedPage::SharedPage(SharedPage&& other) noexcept {
  *this = std::move(other);
}

SharedPage& SharedPage::operator=(SharedPage&& other) noexcept {
  if (this != &other) {
    release();
    layout_ = std::exchange(other.layout_, nullptr);
    private_ = std::move(other.private_);
    mapped_size_ = std::exchange(other.mapped_size_, 0);
    name_ = std::move(other.name_);
    other.name_.clear();
    owner_ = std::exchange(other.owner_, false);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

SharedPage::~SharedPage() {
  release();
}

void SharedPage::release() {
  if (mapped_size_) ::munmap(layout_, mapped_size_);
  if (owner_) {
    ::unlink(name_.c_str());
    forget_file(name_);
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  layout_ = nullptr;
  private_.reset();
  mapped_size_ = 0;
  name_.clear();
  owner_ = false;
}

SharedState& SharedPage::state() {
  return layout_->state;
}

void SharedPage::clear_left_view() {
  layout_->view_magic = 0;
  layout_->ending_signal = 0;
  layout_->end_magic = 0;
}

void SharedPage::leave_view(const DosView& view) {
  auto& dirs = layout_->view_directories;
  // A text too long for the page is not left at all: a cut one would send
  // the parent to a wrong directory.
  if (view.directories.size() >= dirs.size()) return;
  layout_->view_drive = view.drive;
  std::fill(dirs.begin(), dirs.end(), '\0');
  std::copy(view.directories.begin(), view.directories.end(), dirs.begin());
  layout_->view_magic = Layout::kViewMagic;
}

std::optional<DosView> SharedPage::left_view() const {
  if (layout_->view_magic != Layout::kViewMagic) return std::nullopt;
  const auto& dirs = layout_->view_directories;
  const auto end = std::find(dirs.begin(), dirs.end(), '\0');
  if (end == dirs.end()) return std::nullopt;
  const char drive = layout_->view_drive;
  if (drive < 'A' || drive > 'Z') return std::nullopt;
  return DosView{drive, std::string(dirs.begin(), end)};
}

volatile int32_t* SharedPage::ending_signal_slot() {
  return &layout_->ending_signal;
}

int SharedPage::ending_signal() const {
  return layout_->ending_signal;
}

void SharedPage::end_session(int exit_code) {
  layout_->end_code = exit_code;
  layout_->end_magic = Layout::kEndMagic;
}

std::optional<int> SharedPage::session_end() const {
  if (layout_->end_magic != Layout::kEndMagic) return std::nullopt;
  return layout_->end_code;
}

}  // namespace tq::platform
