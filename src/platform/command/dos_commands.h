// The everyday internal commands of the DOS prompt, each a handler of the
// internal command table (internal_commands.h): the files (DIR, TYPE, COPY,
// DEL, REN, MD, RD) and the system (VER, SET, PATH, DATE, TIME). They work
// through the disk view alone and answer with DOS's own messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::platform {
class Disk;
}

namespace tq::platform::command {

class CommandInterpreter;

void dir(CommandInterpreter& shell, std::string_view tail);
void type(CommandInterpreter& shell, std::string_view tail);
void copy(CommandInterpreter& shell, std::string_view tail);
void del(CommandInterpreter& shell, std::string_view tail);
void ren(CommandInterpreter& shell, std::string_view tail);
void md(CommandInterpreter& shell, std::string_view tail);
void rd(CommandInterpreter& shell, std::string_view tail);
void ver(CommandInterpreter& shell, std::string_view tail);
void set(CommandInterpreter& shell, std::string_view tail);
void path(CommandInterpreter& shell, std::string_view tail);
void date(CommandInterpreter& shell, std::string_view tail);
void time(CommandInterpreter& shell, std::string_view tail);

// --- what the file commands share ---

// A command tail taken apart: the words (unquoted) and the switch letters
// in upper case ("/W/p" gives "WP").
struct CommandArgs {
  std::vector<std::string> words;
  std::string switches;
};
CommandArgs parse_args(std::string_view tail);

// A file specification made full: the directory ("C:\TQMENU") and the last
// part ("*.EXE"). A directory names all its files; a last part without a
// dot means any extension when `any_extension` (as DIR reads "DIR TQM").
struct FileSpec {
  std::string directory;
  std::string mask;
  std::string path() const;  // directory + "\" + mask
};
// Nothing when the path cannot be made full (a drive that is not mapped).
bool make_file_spec(Disk& disk, std::string_view text, bool any_extension, FileSpec& out);
bool has_wildcards(std::string_view name);
// "C:\" + "X" without doubling the backslash.
std::string join_dos_path(const std::string& directory, const std::string& name);

// The name a wildcard target gives a source name, part by part as DOS
// does: "?" keeps the source's character, "*" the rest of its part, any
// other character replaces it ("*.BAK" on "A.TXT" gives "A.BAK").
std::string apply_mask(std::string_view name, std::string_view mask);

// "1,234,567": the way DOS writes sizes.
std::string group_thousands(uint64_t n);

}  // namespace tq::platform::command
