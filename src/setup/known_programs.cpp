// The known-program search: the drive box and the candidate paths.
#include "setup/known_programs.h"

#include <algorithm>
#include <string>

#include "platform/keys.h"
#include "setup/setup_program.h"

namespace tq::setup {

// Turns programs found at fixed paths into entries of setup's menu table. choose_scan_drive puts a
// letter in the install state; search_programs then hands the rows of both tables to
// try_program_path, which looks for each on that drive and counts the hits in found_programs.
// search_summary later reads the titles back from the table. Without a choice first, the search
// uses whatever drive the install state already holds.
const std::array<KnownProgram, 17> kKnownPrograms{{
    {"AutoCad V.10", "c:\\acad10\\acad.exe"},
    {"AutoCad V.11", "c:\\acad11\\acad.exe"},
    {"Word Perfect", "c:\\wp51\\wp.exe"},
    {"Word Perfect", "c:\\wp\\wp.exe"},
    {"Word Perfect", "c:\\wp50\\wp.exe"},
    {"Word Perfect", "c:\\wp52\\wp.exe"},
    {"Lotus 123", "c:\\123\\123.exe"},
    {"Lotus 123", "c:\\123r3\\123.exe"},
    {"Lotus 123", "c:\\lotus\\123.exe"},
    {"Lotus 123", "c:\\123r2\\123.exe"},
    {"Harvard Graphics", "c:\\hg\\hg.exe"},
    {"Turbo C/C++", "c:\\turbocpl\\bin\\turbocpl.exe"},
    {"Borland C/C++", "c:\\borlandc\\bin\\bc.exe"},
    {"DOS Edit", "c:\\dos\\edit.com"},
    {"Fractint", "c:\\fractint\\fractint.exe"},
    {"Windows", "c:\\windows\\win.exe"},
    {"Flight Sim. 4", "c:\\fs4\\fs4.exe"},
}};

const std::array<KnownProgram, 7> kHostPrograms{{
    {"Vim", "c:\\usr\\bin\\vim"},
    {"Nano", "c:\\usr\\bin\\nano"},
    {"Emacs", "c:\\usr\\bin\\emacs"},
    {"Midnight Cmdr", "c:\\usr\\bin\\mc"},
    {"htop", "c:\\usr\\bin\\htop"},
    {"Python 3", "c:\\usr\\bin\\python3"},
    {"Bash shell", "c:\\bin\\bash"},
}};

namespace {

constexpr int kBoxLeft = 10, kBoxTop = 10, kBoxRight = 70, kBoxBottom = 14;
constexpr int kSaveSlot = 5;
constexpr uint8_t kBoxAttr = 0x1F;    // bright white on blue
constexpr uint8_t kFrameAttr = 0x1E;  // yellow on blue
constexpr uint8_t kFieldAttr = 0x4F;  // bright white on red
constexpr int kDoubleLine = 2;
constexpr int kFieldColumn = 56, kFieldRow = 12;

bool is_letter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The attribute is set along with the character, so a blank still shows as a red field; the cursor
// is left on it for the next key.
void show_in_field(SetupProgram& setup, uint8_t ch) {
  setup.screen().put_char(kFieldColumn, kFieldRow, ch);
  setup.screen().put_attr(kFieldColumn, kFieldRow, kFieldAttr);
  setup.console().gotoxy(kFieldColumn, kFieldRow);
}

}  // namespace

void choose_scan_drive(SetupProgram& setup) {
  auto& screen = setup.screen();
  auto& con = setup.console();
  screen.save_area(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kSaveSlot);
  setup.open_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBoxAttr);
  screen.draw_frame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kFrameAttr, kDoubleLine);
  con.set_text_attr(kBoxAttr);
  con.gotoxy(20, 12);
  con.write("Select a drive to scan for programs: ");

  uint8_t letter = 0;
  // A letter counts only after a second key: Backspace or Delete goes round again and blanks the
  // field, any other key accepts the letter.
  for (;;) {
    show_in_field(setup, ' ');
    // The DOS character read: an extended key comes as 0 and then its scan
    // code, so an arrow key gives the letter of its scan code (Up is 'H').
    letter = setup.machine().keyboard.read_char();
    if (!is_letter(letter)) continue;
    // Past is_letter, only lower case is at or above 'a': 'd' is 100 - 97 + 65 = 68, 'D'.
    if (letter >= 'a') letter = static_cast<uint8_t>(letter - 'a' + 'A');
    show_in_field(setup, letter);
    const int k = screen.read_key();
    if (k != platform::key::kBackspace && k != platform::key::kDelete) break;
  }
  screen.restore_area(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kSaveSlot);
  setup.state().install.scan_drive = static_cast<char>(letter);
}

void search_programs(SetupProgram& setup) {
  // Set before any candidate is tried, so a search that finds nothing is still reported.
  setup.state().install.searched = true;
  for (const KnownProgram& p : kKnownPrograms) try_program_path(setup, p);
  for (const KnownProgram& p : kHostPrograms) try_program_path(setup, p);
}

// Hits are not merged by title: with both wp51 and wp on the drive, Word Perfect takes two slots.
void try_program_path(SetupProgram& setup, const KnownProgram& candidate) {
  InstallState& install = setup.state().install;
  // Also keeps the slot index below inside the table.
  if (install.found_programs >= formats::kMenuSlots) return;
  std::string work(candidate.path);
  // With drive D, c:\dos\edit.com becomes D:\dos\edit.com; only the copy is changed.
  work[0] = install.scan_drive;
  if (!setup.file_exists(work)) return;
  formats::MenuEntry& slot = setup.state().table[static_cast<size_t>(install.found_programs)];
  // Emptied first, so nothing of an earlier entry stays beside the new command and title.
  slot = formats::MenuEntry{};
  slot.set_command(work);
  slot.set_title(candidate.title);
  ++install.found_programs;
}

std::string search_summary(const formats::MenuTable& table, int found, size_t width) {
  const int entries = std::min(found, formats::kGridSlots);
  if (entries <= 0) return "The search found none of the programs it knows.";
  std::string line = "Found " + std::to_string(entries) + (entries == 1 ? " program: " : " programs: ");
  static constexpr std::string_view kMore = ", ...";
  for (int k = 0; k < entries; ++k) {
    const std::string title = (k ? ", " : "") + table[static_cast<size_t>(k)].title_text();
    // The last title needs no room for the mark of more.
    const size_t room = k + 1 == entries ? width : width - kMore.size();
    // With width 40, "Found 3 programs: DOS Edit" has 26 characters; ", Fractint" would make 36,
    // over the room of 35, so ", ..." ends the line at 31. When even the first title does not fit,
    // the mark loses its comma and blank.
    if (line.size() + title.size() > room) return line + std::string(kMore.substr(k ? 0 : 2));
    line += title;
  }
  return line;
}

}  // namespace tq::setup
