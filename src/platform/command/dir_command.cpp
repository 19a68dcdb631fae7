// DIR: the listing of a directory as DOS writes it.
//
//  Volume in drive C has no label
//  Volume Serial Number is 1A2B-3C4D
//  Directory of C:\TQMENU
//
// .            <DIR>         12-20-26   8:10a
// TQMENU   EXE        19,745 12-20-26   8:17a
//         2 file(s)         19,745 bytes
//                       12,345,678 bytes free
//
// /W lists the names five to a line ([SUB] for a directory); /P waits for a
// key after each screenful. Every entry a search finds counts in "file(s)",
// directories too, as DOS counts them.
#include <cstdio>

#include "platform/command/command_interpreter.h"
#include "platform/command/command_line.h"
#include "platform/command/dos_commands.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace tq::platform::command {

namespace {

// Lines of a screenful before /P waits: the screen less the line of the
// question and the one it leaves for the next.
constexpr int kPageLines = kScreenRows - 2;
constexpr int kWideColumns = 5;
constexpr size_t kWideCell = 16;

// Our drives have no labels; the serial number stays the same for a drive's
// folder from one run to the next.
std::string serial_number(const std::string& folder) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const unsigned char c : folder) hash = (hash ^ c) * 16777619u;
  char text[16];
  std::snprintf(text, sizeof text, "%04X-%04X", hash >> 16, hash & 0xFFFF);
  return text;
}

std::string entry_date(uint16_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", (date >> 5) & 0x0F, date & 0x1F,
                ((date >> 9) + 80) % 100);
  return text;
}

std::string entry_time(uint16_t time) {
  const int hour = time >> 11, minute = (time >> 5) & 0x3F;
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%2d:%02d%c", twelve, minute, hour < 12 ? 'a' : 'p');
  return text;
}

std::string pad_right(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string pad_left(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// One line of the long listing: name and extension apart, then the size
// or <DIR>, the date and the time.
std::string long_line(const DirEntry& e) {
  const auto dot = e.name.find('.');
  const bool dots = e.name == "." || e.name == "..";
  const std::string base = dots || dot == std::string::npos ? e.name : e.name.substr(0, dot);
  const std::string ext = dots || dot == std::string::npos ? "" : e.name.substr(dot + 1);
  const std::string size = (e.attributes & attr::kDirectory) ? pad_right(" <DIR>", 14)
                                                             : pad_left(group_thousands(e.size), 14);
  return pad_right(base, 8) + " " + pad_right(ext, 3) + size + " " + entry_date(e.dos_date) + "  " +
         entry_time(e.dos_time);
}

std::string wide_name(const DirEntry& e) {
  return (e.attributes & attr::kDirectory) ? "[" + e.name + "]" : e.name;
}

// Writes lines, waiting for a key after each screenful when paging. The
// lines go out together, a screenful or the whole listing at a time, not a
// write each: finish() sends the last of them.
class Pager {
 public:
  Pager(CommandInterpreter& shell, bool paging, std::string directory)
      : shell_(&shell), paging_(paging), directory_(std::move(directory)) {}
  void line(const std::string& text) {
    if (paging_ && lines_ == kPageLines) {
      finish();
      shell_->write("Press any key to continue . . .");
      shell_->read_key();
      pending_ = "\n\n(continuing " + directory_ + ")\n";
      lines_ = 2;
    }
    pending_ += text;
    pending_ += '\n';
    ++lines_;
  }
  void finish() {
    if (!pending_.empty()) shell_->write(pending_);
    pending_.clear();
  }

 private:
  CommandInterpreter* shell_;
  bool paging_;
  std::string directory_;
  std::string pending_;
  int lines_ = 0;
};

}  // namespace

void dir(CommandInterpreter& shell, std::string_view tail) {
  auto& disk = shell.machine().disk();
  const auto args = parse_args(tail);
  for (const char s : args.switches)
    if (s != 'W' && s != 'P') return shell.write(std::string("Invalid switch - /") + s + "\n");
  FileSpec spec;
  if (!make_file_spec(disk, args.words.empty() ? "" : args.words[0], true, spec))
    return shell.write("Invalid drive specification\n");
  const int drive = spec.directory[0] - 'A' + 1;
  const auto free = disk.free_bytes(drive);
  if (!free) return shell.write("Invalid drive specification\n");

  const bool wide = args.switches.find('W') != std::string::npos;
  Pager out(shell, args.switches.find('P') != std::string::npos, spec.directory);
  const auto root = disk.drives().find(spec.directory[0]);
  out.line("");
  out.line(std::string(" Volume in drive ") + spec.directory[0] + " has no label");
  out.line(" Volume Serial Number is " + serial_number(root == disk.drives().end() ? "" : root->second));
  out.line(" Directory of " + spec.directory);
  out.line("");

  FindState state;
  DosError e = disk.find_first(spec.path(), attr::kDirectory, state);
  if (e != DosError::none) {
    out.line("File not found");
    out.finish();
    return;
  }
  uint64_t files = 0, bytes = 0;
  std::string row;
  int in_row = 0;
  for (; e == DosError::none; e = disk.find_next(state)) {
    const DirEntry& entry = state.found();
    ++files;
    if (!(entry.attributes & attr::kDirectory)) bytes += entry.size;
    if (!wide) {
      out.line(long_line(entry));
      continue;
    }
    row += ++in_row < kWideColumns ? pad_right(wide_name(entry), kWideCell) : wide_name(entry);
    if (in_row == kWideColumns) {
      out.line(row);
      row.clear();
      in_row = 0;
    }
  }
  if (!row.empty()) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out.line(row);
  }
  out.line(pad_left(std::to_string(files), 9) + " file(s) " + pad_left(group_thousands(bytes), 14) +
           " bytes");
  out.line(pad_left(group_thousands(free.value), 32) + " bytes free");
  out.finish();
}

}  // namespace tq::platform::command
