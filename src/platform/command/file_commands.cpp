// TYPE, COPY, DEL and ERASE, REN, MD and RD, and what the file commands share.
#include <array>
#include <optional>

#include "platform/command/command_interpreter.h"
#include "platform/command/command_line.h"
#include "platform/command/dos_commands.h"
#include "platform/disk/disk.h"
#include "platform/exec/exec.h"
#include "platform/machine.h"

namespace tq::platform::command {

namespace {

// A copy moves this much at a time, so a large host file never has to fit
// in memory.
constexpr size_t kCopyChunk = 64 * 1024;

// Search attributes that let find_first return directories, hidden and system entries as well as
// plain files.
constexpr uint8_t kAnyEntry = attr::kDirectory | attr::kHidden | attr::kSystem;

bool is_root(std::string_view full) {
  return full.size() == 3 && full[1] == ':' && full[2] == '\\';
}

// The root is answered first because it has no entry of its own in a parent directory for a search
// to find. Wildcards are refused, as the search would then describe whichever entry matched first
// and not the path given.
bool is_directory(Disk& disk, const std::string& full) {
  if (is_root(full)) return true;
  if (has_wildcards(full)) return false;
  FindState found;
  return disk.find_first(full, kAnyEntry, found) == DosError::none &&
         (found.found().attributes & attr::kDirectory);
}

// The files a specification matches, by name (no directories).
std::vector<DirEntry> matching_files(Disk& disk, const FileSpec& spec) {
  std::vector<DirEntry> files;
  FindState state;
  // Attribute 0 leaves directories, hidden and system entries out. The whole list is gathered
  // before it is returned, so callers can create, delete or rename files without disturbing a
  // search still under way.
  for (DosError e = disk.find_first(spec.path(), 0, state); e == DosError::none;
       e = disk.find_next(state))
    files.push_back(state.found());
  return files;
}

// A path that could not be made full arrives here empty, and the message then names drive C.
std::string drive_of(const std::string& full) {
  return full.empty() ? std::string("C") : full.substr(0, 1);
}

// DOS's words for a failed file operation.
std::string failure_text(DosError e, const std::string& full, bool writing) {
  switch (e) {
    case DosError::write_protected:
      return "Write protect error writing drive " + drive_of(full);
    case DosError::not_ready:
      return std::string("Not ready ") + (writing ? "writing" : "reading") + " drive " +
             drive_of(full);
    case DosError::access_denied:
      return "Access denied";
    case DosError::write_fault:
      return "Insufficient disk space";
    case DosError::invalid_drive:
      return "Invalid drive specification";
    default:
      // Errors without words of their own are told by direction: a failed write is a creation
      // error, a failed read a missing file.
      return writing ? "File creation error" : "File not found";
  }
}

void say(CommandInterpreter& shell, const std::string& line) {
  shell.write(line + "\n");
}

// Copies the bytes of `from` onto the end of the open handle `to`.
DosError append_file(Disk& disk, const std::string& from, int to) {
  const auto in = disk.open(from, OpenMode::read, FileMode::binary);
  // Nothing is open yet on this path, so there is nothing to close; `to` stays the caller's to
  // close in every case.
  if (!in) return in.error;
  std::vector<uint8_t> buffer(kCopyChunk);
  DosError error = DosError::none;
  for (;;) {
    const auto got = disk.read(in.value, buffer);
    if (!got) {
      error = got.error;
      break;
    }
    // A read of no bytes is the end of the file, so an empty source copies as an empty file
    // without an error.
    if (got.value == 0) break;
    // The last chunk is usually short, so the bytes read set the length and not the buffer's size.
    const auto put = disk.write(to, std::span<const uint8_t>(buffer.data(), got.value));
    if (!put) {
      error = put.error;
      break;
    }
  }
  // Both errors and the normal end leave the loop by break, so the source handle is closed here
  // whichever happened.
  disk.close(in.value);
  return error;
}

}  // namespace

// split_words gives no empty words, which is what makes the first rest.front() valid. A word can
// hold a name, switches or both: "A.TXT/W/p" adds "A.TXT" to the words and "WP" to the switches.
CommandArgs parse_args(std::string_view tail) {
  CommandArgs args;
  for (const auto& word : split_words(tail)) {
    std::string_view rest = word;
    // "NAME/W": the name, then the switch.
    if (rest.front() != '/') {
      const auto slash = rest.find('/');
      args.words.push_back(unquote(rest.substr(0, slash)));
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    while (!rest.empty() && rest.front() == '/') {
      rest.remove_prefix(1);
      // A switch is one letter and the rest up to the next "/" is passed over: "/P:X/W" gives
      // "PW". A "/" with nothing after it, or followed by another "/", adds no letter.
      if (!rest.empty() && rest.front() != '/') {
        args.switches += upper(rest.substr(0, 1));
        rest.remove_prefix(1);
      }
      while (!rest.empty() && rest.front() != '/') rest.remove_prefix(1);
    }
  }
  return args;
}

bool has_wildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

std::string join_dos_path(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '\\') return directory + name;
  return directory + "\\" + name;
}

std::string FileSpec::path() const {
  return join_dos_path(directory, mask);
}

// Cuts the text after its last "\" or ":" and makes the front part full, then decides whether the
// last part is a directory or a mask. "C:\TQMENU\*.EXE" is cut into "C:\TQMENU\" and "*.EXE", and
// the first loses its end backslash before the disk sees it. When the result is false, `out` may
// already have its directory changed.
bool make_file_spec(Disk& disk, std::string_view text, bool any_extension, FileSpec& out) {
  const std::string given = upper(text);
  const auto cut = given.find_last_of("\\:");
  // A bare name has no directory part, so "." stands for the current directory of the current
  // drive.
  std::string dir_text = cut == std::string::npos ? "." : given.substr(0, cut + 1);
  std::string last = cut == std::string::npos ? given : given.substr(cut + 1);
  if (dir_text.size() > 1 && dir_text.back() == '\\' && dir_text[dir_text.size() - 2] != ':')
    dir_text.pop_back();  // "C:\X\" names C:\X; "C:\" stays the root
  if (dir_text.size() == 2 && dir_text[1] == ':') dir_text += '.';  // "C:" is C:'s current one
  const auto directory = disk.full_dos_path(dir_text);
  if (!directory) return false;
  out.directory = *directory;
  if (last.empty()) {
    out.mask = "*.*";
    return true;
  }
  const std::string whole = join_dos_path(*directory, last);
  // "." and ".." are taken as directories without a search; full_dos_path then works out which
  // directory they mean. From here on "*.*" can mean either a typed mask or a directory's name,
  // and callers that care must look at the text again.
  if (last == "." || last == ".." || is_directory(disk, whole)) {
    const auto full = disk.full_dos_path(whole);
    if (!full) return false;
    out.directory = *full;
    out.mask = "*.*";
    return true;
  }
  out.mask = last;
  // With any_extension "TQM" becomes "TQM.*"; COPY, DEL and REN pass false, so there it matches
  // the bare name.
  if (any_extension && last.find('.') == std::string::npos) out.mask += ".*";
  return true;
}

std::string apply_mask(std::string_view name, std::string_view mask) {
  const auto part = [](std::string_view s, bool ext) {
    const auto dot = s.find('.');
    if (ext) return dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    return s.substr(0, dot);
  };
  std::string out;
  for (const bool ext : {false, true}) {
    const std::string_view from = part(name, ext), with = part(mask, ext);
    std::string piece;
    for (size_t i = 0; i < with.size(); ++i) {
      if (with[i] == '*') {
        if (i < from.size()) piece += from.substr(i);
        break;
      }
      if (with[i] == '?') {
        if (i < from.size()) piece += from[i];
      } else {
        piece += with[i];
      }
    }
    // The dot is written only before an extension that has something in it: a mask without one,
    // such as "B" on "A.TXT", gives "B" with no dot at its end.
    if (ext && !piece.empty()) out += '.';
    out += piece;
  }
  return out;
}

std::string group_thousands(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits still to come are a multiple of three: 1234567 gets one at i =
    // 1 (six left) and at i = 4 (three left). The test for i > 0 keeps one from the front of
    // "123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void type(CommandInterpreter& shell, std::string_view tail) {
  auto& disk = shell.machine().disk();
  const auto args = parse_args(tail);
  if (args.words.empty()) return say(shell, "Required parameter missing");
  const std::string name = upper(args.words[0]);
  if (has_wildcards(name)) return say(shell, "Invalid filename or file not found");
  const auto in = disk.open(name, OpenMode::read, FileMode::text);
  if (!in) {
    if (in.error == DosError::file_not_found || in.error == DosError::path_not_found)
      return say(shell, "File not found - " + name);
    return say(shell, failure_text(in.error, disk.full_dos_path(name).value_or(""), false));
  }
  // Typed onto its own end (TYPE A >> A): what the file held when TYPE
  // began, once, rather than its own output again without end.
  const auto& out = shell.machine().exec().standard_files().output;
  const auto full = disk.full_dos_path(name);
  // Both paths are compared in upper case, since DOS names that differ in case are the same file.
  if (out.kind == StandardStream::Kind::file && full && upper(out.dos_path) == upper(*full)) {
    const auto text = disk.read_file(name, FileMode::text);
    // The handle is closed before the write, so the file is not held open for reading while the
    // output goes onto its end.
    disk.close(in.value);
    return shell.write(text.value);
  }
  std::vector<uint8_t> buffer(kCopyChunk);
  for (;;) {
    const auto got = disk.read(in.value, buffer);
    if (!got || got.value == 0) break;
    // The length is passed along because a chunk has no zero at its end and may hold zero bytes of
    // its own.
    shell.write(std::string_view(reinterpret_cast<const char*>(buffer.data()), got.value));
  }
  disk.close(in.value);
}

// Lists the source files, works out the kind of target, then copies file by file through one
// handle, `out`. A joined copy keeps that handle open from the first file to the end; any other
// copy opens and closes it for each file.
void copy(CommandInterpreter& shell, std::string_view tail) {
  auto& disk = shell.machine().disk();
  const auto args = parse_args(tail);
  if (args.words.empty()) return say(shell, "Required parameter missing");
  const auto copied = [&](int n) { say(shell, "        " + std::to_string(n) + " file(s) copied"); };
  FileSpec source;
  if (!make_file_spec(disk, args.words[0], false, source)) {
    say(shell, "Invalid drive specification");
    return copied(0);
  }
  // The list is complete before a target is created, so files that this copy makes are not picked
  // up as sources.
  const auto files = matching_files(disk, source);
  if (files.empty()) {
    say(shell, "File not found - " + upper(args.words[0]));
    return copied(0);
  }

  // Where each file goes: into a folder under its own name, or to a name
  // that a wildcard target makes of it; many files onto one plain name are
  // joined into that file, as DOS does.
  const std::string target_text = args.words.size() > 1 ? upper(args.words[1]) : ".";
  FileSpec target;
  if (!make_file_spec(disk, target_text, false, target)) {
    say(shell, "Invalid drive specification");
    return copied(0);
  }
  // make_file_spec gives "*.*" both for a folder and for a typed "*.*", so the text as given tells
  // them apart. A typed "*.*" goes through apply_mask instead.
  const bool into_folder = target.mask == "*.*" && !has_wildcards(target_text);
  const bool join = files.size() > 1 && !into_folder && !has_wildcards(target.mask);
  const bool show_names = files.size() > 1 || has_wildcards(source.mask);

  // A negative `out` means that no target is open; the loop and the close after it both go by
  // this.
  int count = 0, out = -1;
  std::string joined_path;
  for (const auto& file : files) {
    const std::string from = join_dos_path(source.directory, file.name);
    const std::string to = join_dos_path(
        target.directory, into_folder ? file.name : apply_mask(file.name, target.mask));
    if (show_names) say(shell, file.name);
    // Tested before the target is created, so a source is not opened for writing as its own copy.
    // The file is passed over and the others go on.
    if (upper(from) == upper(to)) {
      say(shell, "File cannot be copied onto itself");
      continue;
    }
    if (out < 0) {
      const auto created = disk.create(to, FileMode::binary);
      if (!created) {
        say(shell, failure_text(created.error, to, true));
        break;
      }
      out = created.value;
      joined_path = to;
    }
    DosError error = append_file(disk, from, out);
    // In a joined copy the handle stays open for the next file, unless an error ends the copy
    // here.
    if (!join || error != DosError::none) {
      const DosError closed = disk.close(out);
      out = -1;
      // An error in closing counts as a failed copy, but does not replace an earlier one, which is
      // nearer the cause.
      if (error == DosError::none) error = closed;
    }
    if (error != DosError::none) {
      say(shell, failure_text(error, to, true));
      break;
    }
    // Files joined into one count once: three files onto one plain name report 1, three into a
    // folder report 3.
    if (!join || count == 0) ++count;
  }
  // The handle can still be open here only after a join. Its close can fail too, and then the
  // joined file does not count.
  if (out >= 0) {
    const DosError closed = disk.close(out);
    if (closed != DosError::none) {
      say(shell, failure_text(closed, joined_path, true));
      count = 0;
    }
  }
  copied(count);
}

void del(CommandInterpreter& shell, std::string_view tail) {
  auto& disk = shell.machine().disk();
  const auto args = parse_args(tail);
  if (args.words.empty()) return say(shell, "Required parameter missing");
  FileSpec spec;
  if (!make_file_spec(disk, args.words[0], false, spec)) return say(shell, "Invalid drive specification");
  // A directory's name becomes "*.*" as well, so DEL with just a folder asks the same question as
  // DEL *.*.
  if (spec.mask == "*.*") {
    shell.write("All files in directory will be deleted!\nAre you sure (Y/N)?");
    const auto answer = shell.read_line();
    // No answer at all reads as an empty one, and so as no. The first character that is not a
    // space decides: "  yes" deletes.
    const std::string said = upper(answer.value_or(""));
    const auto first = said.find_first_not_of(' ');
    if (first == std::string::npos || said[first] != 'Y') return;
  }
  const auto files = matching_files(disk, spec);
  if (files.empty()) return say(shell, "File not found");
  for (const auto& file : files) {
    const std::string full = join_dos_path(spec.directory, file.name);
    const DosError e = disk.remove(full);
    if (e != DosError::none) {
      say(shell, failure_text(e, full, true));
      // Access denied concerns this one file, so the loop goes on to the next; any other error
      // ends the command.
      if (e != DosError::access_denied) return;
    }
  }
}

void ren(CommandInterpreter& shell, std::string_view tail) {
  auto& disk = shell.machine().disk();
  const auto args = parse_args(tail);
  if (args.words.size() < 2) return say(shell, "Required parameter missing");
  const std::string new_name = upper(args.words[1]);
  // The new name may not carry a drive or a directory, because the files are renamed where they
  // are.
  if (new_name.find_first_of("\\:") != std::string::npos) return say(shell, "Invalid parameter");
  FileSpec spec;
  if (!make_file_spec(disk, args.words[0], false, spec)) return say(shell, "Invalid drive specification");
  const auto files = matching_files(disk, spec);
  if (files.empty()) return say(shell, "Duplicate file name or file not found");
  for (const auto& file : files) {
    const DosError e = disk.rename(join_dos_path(spec.directory, file.name),
                                   join_dos_path(spec.directory, apply_mask(file.name, new_name)));
    // These two concern the whole drive, so the first ends the command. Other failures are told
    // file by file and the loop goes on.
    if (e == DosError::write_protected || e == DosError::not_ready)
      return say(shell, failure_text(e, spec.directory, true));
    if (e != DosError::none) say(shell, "Duplicate file name or file not found");
  }
}

void md(CommandInterpreter& shell, std::string_view tail) {
  auto& disk = shell.machine().disk();
  const auto args = parse_args(tail);
  if (args.words.empty()) return say(shell, "Required parameter missing");
  const DosError e = disk.make_directory(upper(args.words[0]));
  // Trouble with the drive gets its own words; any other failure gets the one general message
  // below.
  if (e == DosError::write_protected || e == DosError::not_ready)
    return say(shell, failure_text(e, disk.full_dos_path(args.words[0]).value_or(""), true));
  if (e != DosError::none) say(shell, "Unable to create directory");
}

void rd(CommandInterpreter& shell, std::string_view tail) {
  auto& disk = shell.machine().disk();
  const auto args = parse_args(tail);
  if (args.words.empty()) return say(shell, "Required parameter missing");
  const auto full = disk.full_dos_path(upper(args.words[0]));
  if (full && full->size() > 1) {
    // Drives are numbered from 1 for A, so "C:\X" asks for drive 3.
    const auto current = disk.current_directory((*full)[0] - 'A' + 1);
    // The current directory comes without its drive, so "C:\" is put before it to compare full
    // paths: "SUB" becomes "C:\SUB".
    if (current && upper(join_dos_path(full->substr(0, 2) + "\\", current.value)) == upper(*full))
      return say(shell, "Attempt to remove current directory - " + upper(args.words[0]));
  }
  // A path that could not be made full skips the test above and gets its error from the disk here.
  const DosError e = disk.remove_directory(upper(args.words[0]));
  if (e == DosError::write_protected || e == DosError::not_ready)
    return say(shell, failure_text(e, full.value_or(""), true));
  if (e != DosError::none) say(shell, "Invalid path, not directory,\nor directory not empty");
}

}  // namespace tq::platform::command
