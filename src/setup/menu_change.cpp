// Menu changes under the menu folder's lock: the file read again, compared
// with what was shown, rewritten, and the submenu files moved after it,
// each step undone when a later one fails.
#include "setup/menu_change.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "formats/menu_file.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

using platform::DosError;
using platform::FileMode;

// Holds the lock of the menu folder, the current directory, while it
// lives; a folder that cannot be locked is changed as before, unguarded.
// Released before the user is told anything, so that a message box left
// standing keeps no other setup waiting.
class MenuFolderLock {
 public:
  explicit MenuFolderLock(SetupProgram& setup) : disk_(setup.disk()) {
    const auto locked = disk_.lock_folder(".");
    if (locked) {
      lock_ = locked.value;
      held_ = true;
    }
  }
  ~MenuFolderLock() {
    if (held_) disk_.unlock_folder(lock_);
  }
  MenuFolderLock(const MenuFolderLock&) = delete;
  MenuFolderLock& operator=(const MenuFolderLock&) = delete;

 private:
  platform::Disk& disk_;
  int lock_ = 0;
  bool held_ = false;
};

// What a change under the lock comes to, told once the lock is let go.
struct Outcome {
  enum class Kind { done, menu_changed, submenu_gone, failed } kind = Kind::done;
  std::string message;  // for failed
};

Outcome failure(std::string message) {
  return Outcome{Outcome::Kind::failed, std::move(message)};
}

// A failure's message: what could not be done to which file, and why.
std::string with_reason(std::string what, DosError e) {
  return what + " (" + std::string(platform::dos_error_text(e)) + ")";
}

// The menu file as it is now: the one here, or the main menu at the root
// of the drive when there is none here (as the picker read it).
struct MenuFileNow {
  std::optional<std::string> here;  // the bytes of the file here, when there is one
  std::optional<std::string> bytes;  // what the picker would read
};

MenuFileNow read_menu_now(SetupProgram& s, const MenuFile& file) {
  MenuFileNow now;
  if (auto here = s.read_file(file.name(), FileMode::binary)) now.here = std::move(here.value);
  now.bytes = now.here;
  if (!now.bytes && file.is_main()) {
    if (auto root = s.read_file("\\tqm.dat", FileMode::binary)) now.bytes = std::move(root.value);
  }
  return now;
}

// Whether the main menu's entry of a submenu is still the one picked in
// this visit: a removal in the main menu gives its file to another entry.
bool submenu_still_picked(SetupProgram& s, const MenuFile& file) {
  if (file.is_main()) return true;
  const MenuEditState& edits = s.state().menu_edits;
  if (!edits.submenu_entry) return true;
  const MenuFileNow main = read_menu_now(s, kMainMenu);
  return main.bytes && formats::decode_menu_file(*main.bytes)[static_cast<size_t>(
                           *file.submenu_slot)] == *edits.submenu_entry;
}

bool is_full(std::string_view bytes) {
  return formats::menu_table_length(formats::decode_menu_file(bytes)) >= formats::kGridSlots;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The steps done so far, undone in reverse unless the change went through:
// when a later step fails, and when setup ends in the middle (a No to the
// DOS error question). Undone through the disk itself, as setup may be on
// its way out, before the folder's lock is let go.
class Undo {
 public:
  explicit Undo(platform::Disk& disk) : disk_(disk) {}
  ~Undo() {
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) (*it)(disk_);
  }
  Undo(const Undo&) = delete;
  Undo& operator=(const Undo&) = delete;
  void add(std::function<void(platform::Disk&)> step) { steps_.push_back(std::move(step)); }
  void keep() { steps_.clear(); }

 private:
  platform::Disk& disk_;
  std::vector<std::function<void(platform::Disk&)>> steps_;
};

// The entry's file deleted (its bytes kept to put it back) and, closing up,
// the files behind it renamed one number down, in order, so that each new
// name has just come free. Nothing when all went well, else the message.
std::optional<std::string> move_submenu_files(SetupProgram& s, const SubmenuFileMoves& m,
                                              Undo& undo) {
  if (m.delete_file) {
    const std::string name = submenu_file(m.slot).name();
    if (s.exists(name)) {
      auto bytes = s.read_file(name, FileMode::binary);
      if (!bytes || s.remove_file(name) != DosError::none) return "Error deleting the submenu";
      undo.add([name, kept = std::move(bytes.value)](platform::Disk& d) {
        d.write_file(name, kept, FileMode::binary);
      });
    }
  }
  if (!m.close_up) return std::nullopt;
  for (int k = m.slot + 1; k < formats::kGridSlots; ++k) {
    const std::string from = submenu_file(k).name(), to = submenu_file(k - 1).name();
    if (!s.exists(from)) continue;
    if (const DosError e = s.rename_file(from, to); e != DosError::none)
      return with_reason("Cannot rename the file " + upper(from), e);
    undo.add([from, to](platform::Disk& d) { d.rename(to, from); });
  }
  return std::nullopt;
}

Outcome change_under_lock(SetupProgram& s, const MenuFile& file,
                          const formats::MenuTable& changed,
                          const std::optional<SubmenuFileMoves>& moves) {
  MenuFolderLock lock(s);
  if (!submenu_still_picked(s, file)) return Outcome{Outcome::Kind::submenu_gone, {}};
  const MenuFileNow now = read_menu_now(s, file);
  if (!now.bytes || formats::decode_menu_file(*now.bytes) != s.state().table)
    return Outcome{Outcome::Kind::menu_changed, {}};
  Undo undo(s.disk());
  if (const DosError e = s.write_menu_table(file, changed); e != DosError::none)
    return failure(with_reason("Cannot write the file " + file.message_name(), e));
  // The menu file as it was: its old bytes, or none here again.
  undo.add([name = file.name(), here = now.here](platform::Disk& d) {
    if (here) {
      d.write_file(name, *here, FileMode::binary);
    } else {
      d.remove(name);
    }
  });
  if (moves) {
    if (const auto message = move_submenu_files(s, *moves, undo)) return failure(*message);
  }
  undo.keep();
  return Outcome{};
}

// Tells the user what became of a change that did not go through.
void tell(SetupProgram& s, const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Kind::done:
      return;
    case Outcome::Kind::menu_changed:
      s.message_box("The menu was changed meanwhile and is shown again");
      return;
    case Outcome::Kind::submenu_gone:
      s.message_box("The submenu was moved or removed meanwhile");
      s.go_to_main_screen();
    case Outcome::Kind::failed:
      s.error_beep();
      s.message_box(outcome.message);
      s.go_to_main_screen();
  }
}

}  // namespace

bool change_menu(SetupProgram& s, const MenuFile& file, const formats::MenuTable& changed,
                 std::optional<SubmenuFileMoves> moves) {
  const Outcome outcome = change_under_lock(s, file, changed, moves);
  tell(s, outcome);
  return outcome.kind == Outcome::Kind::done;
}

void append_entry(SetupProgram& s, const MenuFile& file, const formats::MenuEntry& entry) {
  const Outcome outcome = [&] {
    MenuFolderLock lock(s);
    if (!submenu_still_picked(s, file)) return Outcome{Outcome::Kind::submenu_gone, {}};
    const std::string name = file.name();
    std::string bytes;
    if (s.file_exists(name)) {
      auto old = s.read_file(name, FileMode::binary);
      // A file that is there but cannot be read is left as it is.
      if (!old)
        return failure(with_reason("Cannot open the file " + file.message_name(), old.error));
      bytes = std::move(old.value);
    }
    if (is_full(bytes)) return failure("This menu is full");
    // The whole file is rewritten beside the old one, so a failure leaves
    // the old one whole.
    if (const DosError e =
            s.write_file(name, formats::append_menu_entry(bytes, entry), FileMode::binary);
        e != DosError::none)
      return failure(with_reason("Cannot write the file " + file.message_name(), e));
    return Outcome{};
  }();
  tell(s, outcome);
}

void refuse_full_menu(SetupProgram& s, const MenuFile& file) {
  if (!s.file_exists(file.name())) return;
  const auto bytes = s.read_file(file.name(), FileMode::binary);
  if (!bytes || !is_full(bytes.value)) return;
  s.error_beep();
  s.message_box("This menu is full");
  s.go_to_main_screen();
}

int slot_for_picked_cell(const formats::MenuTable& table, int picked) {
  return std::min(picked, formats::menu_table_length(table));
}

}  // namespace tq::setup
