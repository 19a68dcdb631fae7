/*
 * Turns a typed command name into a kind and a path by trying one place after another and stopping
 * at the first hit. For a place on the drives, look_in expands the name into candidate files,
 * makes each a full DOS path and asks the disk or the loader whether it will do. No state is kept
 * between calls and no program is started; the caller acts on the returned kind.
 */
#include "platform/command/program_search.h"

#include <array>

#include "platform/command/command_line.h"
#include "platform/disk/disk.h"
#include "platform/exec/exec.h"

namespace tq::platform::command {

namespace {

// The name's last part: after the last backslash or drive colon.
std::string_view base_name(std::string_view path) {
  const auto cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Only the last part counts, so the dot in "C:\A.B\PROG" is not taken for an extension.
bool has_extension(std::string_view path) {
  const auto base = base_name(path);
  return base != "." && base != ".." && base.find('.') != std::string_view::npos;
}

bool has_location(std::string_view name) {
  return name.find_first_of("\\:") != std::string_view::npos;
}

// No backslash is added after a colon: "C:" and "WP" give "C:WP", which stays relative to that
// drive's current directory, where "C:\WP" would mean the root.
std::string in_directory(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  path += name;
  return path;
}

// The candidate file names, in the order DOS tries them.
std::vector<std::string> candidates(std::string_view name) {
  if (has_extension(name)) return {std::string(name)};
  static constexpr std::array<const char*, 3> kExtensions = {".COM", ".EXE", ".BAT"};
  std::vector<std::string> out;
  for (const char* ext : kExtensions) out.push_back(std::string(name) + ext);
  out.emplace_back(name);  // a host executable without extension
  return out;
}

std::optional<FoundProgram> look_in(Disk& disk, Exec& exec, const std::string& where) {
  for (const auto& candidate : candidates(where)) {
    const auto full = disk.full_dos_path(candidate);
    if (!full) continue;
    // Batch files only have to exist; for the rest the loader decides, and a file it refuses does
    // not end the search but lets the next candidate have its turn.
    if (runs_in_interpreter(*full)) {
      if (disk.exists(*full)) return FoundProgram{ProgramKind::batch, *full};
    } else if (exec.can_load(*full)) {
      return FoundProgram{ProgramKind::program, *full};
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> split_search_path(std::string_view path) {
  std::vector<std::string> dirs;
  size_t start = 0;
  // `start` may equal the size, which yields one last empty part that is dropped. For "C:\;C:\DOS"
  // the parts begin at 0 and 4, then start becomes 11, past the size of 10, and the loop ends.
  while (start <= path.size()) {
    auto end = path.find(';', start);
    if (end == std::string_view::npos) end = path.size();
    std::string dir(path.substr(start, end - start));
    while (!dir.empty() && is_blank(dir.back())) dir.pop_back();
    while (!dir.empty() && is_blank(dir.front())) dir.erase(dir.begin());
    if (!dir.empty()) dirs.push_back(std::move(dir));
    start = end + 1;
  }
  return dirs;
}

std::optional<FoundProgram> find_program(Disk& disk, Exec& exec, std::string_view name) {
  return find_program(disk, exec, name, exec.search_path());
}

std::optional<FoundProgram> find_program(Disk& disk, Exec& exec, std::string_view name,
                                         std::string_view search_path) {
  if (name.empty()) return std::nullopt;
  if (is_interpreter_name(name)) return FoundProgram{ProgramKind::interpreter, std::string(name)};
  // A name with a location is final: when nothing is there, neither the search path nor the host
  // is tried.
  if (has_location(name)) return look_in(disk, exec, std::string(name));
  if (auto found = look_in(disk, exec, std::string(name))) return found;
  for (const auto& dir : split_search_path(search_path))
    if (auto found = look_in(disk, exec, in_directory(dir, name))) return found;
  if (auto host = exec.find_host_program(std::string(name))) {
    // A host program that lies on a drive runs by its DOS path like any
    // other, so it gets the same argument zero and working directory.
    if (auto dos = disk.dos_path_of(*host)) return FoundProgram{ProgramKind::program, *dos};
    return FoundProgram{ProgramKind::host_program, *host};
  }
  return std::nullopt;
}

}  // namespace tq::platform::command
