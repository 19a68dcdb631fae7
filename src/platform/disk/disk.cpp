// The disk object: drives, current drive and directories, the host behind
// the DOS names, and the whole-file helpers.
#include "platform/disk/disk.h"

#include <algorithm>

#include "platform/disk/disk_impl.h"
#include "platform/disk/short_names.h"

namespace tq::platform {
namespace {

constexpr int kDriveC = 2;
constexpr size_t kWholeFileChunk = 65536;

// Empty pieces are kept, so "a;;b" gives three and an empty text gives one empty piece. The pieces
// are views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const auto end = text.find(separator);
    pieces.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text = text.substr(end + 1);
  }
}

}  // namespace

// Builds the DOS path one part at a time from the root down, so each part is looked up in the host
// folder that the parts before it led to. `target` must begin with `root`, both in the same normal
// form, because the root is cut off by its length alone: "/d/C" and "/d/C/docs/X" leave "/docs/X",
// whose empty first piece is skipped.
std::optional<std::string> Disk::Impl::dos_path_under(int drive_number, const std::string& root,
                                                      const std::string& target) const {
  DirectoryParts parts;
  std::string folder = root;
  for (const auto piece : split(std::string_view(target).substr(root.size()), '/')) {
    if (piece.empty()) continue;
    // A name that is its own short name needs no listing (see exact_entry).
    const std::string host_name(piece);
    if (FolderListing::plain_look_up(piece) && plain_short_name(piece) == piece &&
        !hides(folder, host_name)) {
      parts.push_back(host_name);
      folder = join_host_path(folder, host_name);
      continue;
    }
    std::shared_ptr<FolderListing> listing;
    if (list_folder(folder, listing) != DosError::none) return std::nullopt;
    const auto k = listing->find_host(piece);
    if (!k) return std::nullopt;
    const std::string_view name = short_name_of(*listing, *k);
    if (name.empty()) return std::nullopt;
    parts.emplace_back(name);
    folder = listing->host_path(*k);
  }
  std::string text = full_path_text(drive_number, parts);
  // A path too deep for DOS is no DOS path.
  if (!resolve(text, PathTarget::file) && !resolve(text, PathTarget::directory))
    return std::nullopt;
  return text;
}

Disk::Disk(DriveMap drives) : Disk(std::move(drives), nullptr) {}

Disk::Disk(DriveMap drives, std::shared_ptr<HostFs> host, std::optional<std::string> alias_folder)
    : impl_(std::make_unique<Impl>()) {
  // Letters are folded to upper case here, so later lookups need only 'A' to 'Z'. If the map holds
  // both 'C' and 'c', the folder of 'c' wins, since it comes later in the map's order. Entries
  // with another key or no folder are dropped.
  for (auto& [letter, folder] : drives) {
    const char upper =
        letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (upper < 'A' || upper > 'Z' || folder.empty()) continue;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    impl_->drives[upper] = folder;
  }
  // The host is set before the alias store is made, as the store keeps a reference to it.
  impl_->host = host ? std::move(host) : std::make_shared<HostFs>();
  impl_->aliases = std::make_unique<AliasStore>(
      *impl_->host, alias_folder ? std::move(*alias_folder) : alias_store_folder_from_environment());
  const auto& mapped = impl_->drives;
  // C: is preferred even when A: is mapped too. With nothing mapped the number is still that of
  // C:, so `drive` stays a valid index into `current`.
  impl_->drive = mapped.count('C') || mapped.empty() ? kDriveC : mapped.begin()->first - 'A';
}

// Like DOS at a program's end, the files still open are closed, and so kept.
Disk::~Disk() {
  // Files are finished while the folder locks are still held, so a process waiting for such a lock
  // sees the rewrites done. Errors have nobody left to go to and are dropped.
  for (auto& [handle, f] : impl_->files) impl_->finish_file(f);
  for (const auto& [lock, fd] : impl_->folder_locks) impl_->host->close(fd);
}

void Disk::watch_folders() {
  impl_->host->allow_watches();
}

void Disk::set_critical_error_hook(CriticalErrorHook hook) {
  impl_->hook = std::move(hook);
}

void Disk::keep_hand_offs_in(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  impl_->hand_off_folder = std::move(folder);
  // Listings taken so far may show other sessions' files.
  impl_->listings.clear();
}

void Disk::write_protect(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  // Each letter is held once, in the order of the calls; confine() sorts its letters instead.
  if (impl_->write_protected.find(letter) == std::string::npos) impl_->write_protected += letter;
}

DosResult<uint64_t> Disk::free_bytes(int drive) const {
  // Callers count from 1 with 0 for the current drive, while the disk counts from 0: 3 becomes 2,
  // which is C:.
  const int number = drive == 0 ? impl_->drive : drive - 1;
  std::string root;
  DosResult<uint64_t> out;
  out.error = impl_->drive_root(number, root);
  if (out && impl_->host->free_space(root, out.value) != HostError::none)
    out.error = DosError::not_ready;
  return out;
}

namespace {

struct ErrorText {
  DosError error;
  std::string_view text;
};
// A new text must keep to the 22 characters promised in the header; the longest here, "too many
// open files", has 19.
constexpr ErrorText kErrorTexts[] = {
    {DosError::none, "no error"},
    {DosError::file_not_found, "file not found"},
    {DosError::path_not_found, "path not found"},
    {DosError::too_many_open_files, "too many open files"},
    {DosError::access_denied, "access denied"},
    {DosError::invalid_handle, "invalid handle"},
    {DosError::invalid_drive, "invalid drive"},
    {DosError::not_same_device, "not the same drive"},
    {DosError::no_more_files, "no more files"},
    {DosError::write_protected, "write protected"},
    {DosError::not_ready, "drive not ready"},
    {DosError::write_fault, "write fault"},
    {DosError::read_fault, "read fault"},
    {DosError::file_exists, "the file exists"},
};

}  // namespace

std::string_view dos_error_text(DosError e) {
  for (const ErrorText& t : kErrorTexts)
    if (t.error == e) return t.text;
  // Reached for a value without a row in the table, so a message never ends up without words.
  return "DOS error";
}

const std::string& Disk::write_protected() const {
  return impl_->write_protected;
}

void Disk::confine(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (impl_->confined.find(letter) != std::string::npos) return;
  impl_->confined += letter;
  // Sorted after each addition, so confining D: and then C: gives "CD".
  std::sort(impl_->confined.begin(), impl_->confined.end());
}

const std::string& Disk::confined() const {
  return impl_->confined;
}

const CriticalErrorHook& Disk::critical_error_hook() const {
  return impl_->hook;
}

const DriveMap& Disk::drives() const {
  return impl_->drives;
}

int Disk::current_drive() const {
  return impl_->drive;
}

bool Disk::select_drive(int drive) {
  // The range is tested before the letter is formed, and a refused drive leaves the current one as
  // it was.
  if (drive < 0 || drive >= kDriveCount || !impl_->drives.count(static_cast<char>('A' + drive)))
    return false;
  impl_->drive = drive;
  return true;
}

DosResult<std::string> Disk::current_directory(int drive) const {
  DosResult<std::string> out;
  const int number = drive == 0 ? impl_->drive : drive - 1;
  // This test has to come before `current` is indexed, as the number is the caller's.
  if (number < 0 || number >= kDriveCount ||
      !impl_->drives.count(static_cast<char>('A' + number))) {
    out.error = DosError::invalid_drive;
    return out;
  }
  out.value = directory_text(impl_->current[number]);
  return out;
}

std::string Disk::current_path() const {
  return full_path_text(impl_->drive, impl_->current[impl_->drive]);
}

std::optional<std::string> Disk::full_dos_path(std::string_view path) const {
  // The path is tried as a file first and then as a directory, so only one that fails both ways
  // gives nothing.
  auto resolved = impl_->resolve(path, PathTarget::file);
  if (!resolved) resolved = impl_->resolve(path, PathTarget::directory);
  if (!resolved) return std::nullopt;
  return full_path_text(resolved.value.drive, resolved.value.parts);
}

std::optional<std::string> Disk::host_path(std::string_view dos_path) {
  auto resolved = impl_->resolve(dos_path, PathTarget::file);
  if (!resolved) resolved = impl_->resolve(dos_path, PathTarget::directory);
  if (!resolved) return std::nullopt;
  std::optional<std::string> found;
  impl_->with_location(resolved.value, false, [&](Location& at) {
    // The host path is copied out while the location is at hand. A path that is well formed but
    // has no entry leaves `found` empty, and so does a lookup that fails before it gets here.
    if (at.is_root() || at.entry) found = at.host_path();
    return DosError::none;
  });
  return found;
}

std::optional<std::string> Disk::dos_path_of(std::string_view host_path) const {
  const HostFs& host = *impl_->host;
  const std::string given(host_path);
  // The path as written first, so that a link inside a drive keeps its
  // place; then with links resolved, for a drive reached through one.
  for (const bool resolve_links : {false, true}) {
    // Target and drive folders go through the same normal form, or the prefix comparison below
    // would mean nothing.
    const auto normal = [&](const std::string& p) {
      return resolve_links ? host.canonical(p) : host.lexical(p);
    };
    const std::string target = normal(given);
    char letter = 0;
    std::string root;
    for (const auto& [drive, folder] : impl_->drives) {
      const std::string base = normal(folder);
      // The base is compared with its closing slash, so "/d/C2/X" does not count as inside "/d/C".
      const bool inside = target == base || target.starts_with(join_host_path(base, ""));
      // The deepest folder wins: with D: at "/" and C: at "/d/C", the target "/d/C/X" belongs to
      // C:. Of two drives on the same folder the first letter is kept.
      if (inside && (!letter || base.size() > root.size())) {
        letter = drive;
        root = base;
      }
    }
    if (!letter) continue;
    // A drive that contains the target but cannot name it in DOS terms does not end the search;
    // the pass with links resolved is still tried.
    if (auto found = impl_->dos_path_under(letter - 'A', root, target)) return found;
  }
  return std::nullopt;
}

std::string Disk::current_directories_text() const {
  std::string text;
  for (const auto& [letter, folder] : impl_->drives) {
    if (!text.empty()) text += ';';
    text += full_path_text(letter - 'A', impl_->current[letter - 'A']);
  }
  return text;
}

void Disk::restore_current_directories(std::string_view text) {
  for (const auto entry : split(text, ';')) {
    // Only whole paths from a root: "X:\..." .
    if (entry.size() < 3 || entry[1] != ':' || (entry[2] != '\\' && entry[2] != '/')) continue;
    const auto resolved = impl_->resolve(entry, PathTarget::directory);
    if (!resolved) continue;
    const int drive = resolved.value.drive;
    // Drives not named in the text, or no longer mapped, keep the directory they have.
    if (impl_->drives.count(static_cast<char>('A' + drive)))
      impl_->current[drive] = resolved.value.parts;
  }
}

DosResult<std::string> Disk::read_file(std::string_view path, FileMode file_mode,
                                       size_t max_bytes) {
  DosResult<std::string> out;
  const auto handle = open(path, OpenMode::read, file_mode);
  if (!handle) {
    out.error = handle.error;
    return out;
  }
  std::vector<uint8_t> chunk(kWholeFileChunk);
  while (out.value.size() < max_bytes) {
    // The last request shrinks to what the limit leaves: for 100000 bytes, 65536 and then 34464. A
    // longer file is cut there without an error.
    const size_t want = std::min(chunk.size(), max_bytes - out.value.size());
    const auto got = read(handle.value, std::span(chunk).first(want));
    if (!got) {
      out.error = got.error;
      break;
    }
    if (got.value == 0) break;
    out.value.append(reinterpret_cast<const char*>(chunk.data()), got.value);
  }
  close(handle.value);
  // After a read error the part already read is dropped, so a caller cannot take half a file for
  // the whole.
  if (!out) out.value.clear();
  return out;
}

DosResult<std::string> Disk::read_lines(std::string_view path, FileMode file_mode, size_t max_lines,
                                        size_t max_line_bytes, size_t max_bytes) {
  DosResult<std::string> out;
  const auto handle = open(path, OpenMode::read, file_mode);
  if (!handle) {
    out.error = handle.error;
    return out;
  }
  std::vector<uint8_t> chunk(kWholeFileChunk);
  // `line_bytes` counts the current line's bytes, kept or cut, and `looked_at` all bytes that
  // read() returned. The second bounds the work on a file with endless lines, where `out` hardly
  // grows.
  size_t lines = 0, line_bytes = 0, looked_at = 0;
  while (lines < max_lines && looked_at < max_bytes) {
    const size_t want = std::min(chunk.size(), max_bytes - looked_at);
    const auto got = read(handle.value, std::span(chunk).first(want));
    if (!got) {
      out.error = got.error;
      break;
    }
    if (got.value == 0) break;
    looked_at += got.value;
    // The line limit is tested here too, as one chunk can hold many more lines than are wanted.
    for (size_t i = 0; i < got.value && lines < max_lines; ++i) {
      const char c = static_cast<char>(chunk[i]);
      if (c == '\n') {
        out.value += c;
        ++lines;
        line_bytes = 0;
      } else if (line_bytes++ < max_line_bytes) {
        // With a limit of 3, "abcdef" and its line end become "abc" and the line end, which is not
        // counted and always kept.
        out.value += c;
      }
    }
  }
  close(handle.value);
  if (!out) out.value.clear();
  return out;
}

DosError Disk::write_file(std::string_view path, std::string_view bytes, FileMode file_mode) {
  const auto handle = create(path, file_mode);
  if (!handle) return handle.error;
  const auto written =
      write(handle.value, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  // The close is needed after a failed write as well: it frees the handle and discards the new
  // text. After a good write its result still decides, because the file takes its place only on
  // close.
  const DosError closed = close(handle.value);
  // The write's own error goes first, as the close only follows from it.
  return written ? closed : written.error;
}

}  // namespace tq::platform
