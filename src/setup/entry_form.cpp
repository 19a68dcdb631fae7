// The entry form: a program's path (F1 picks it with the directory
// browser) and a title, for a new entry or in place of an old one.
#include "setup/entry_form.h"

#include <algorithm>

#include "setup/setup_program.h"
#include "setup/typed_command.h"

namespace tq::setup {

namespace {

constexpr int kFormLeft = 10, kFormTop = 7, kFormRight = 70, kFormBottom = 18;
constexpr uint8_t kFormAttr = 0x1F;   // bright white on blue
constexpr uint8_t kFrameAttr = 0x0E;  // yellow on black
constexpr uint8_t kNameAttr = 0x1E;   // yellow on blue: the menu's name
constexpr uint8_t kFieldAttr = 0x4F;  // bright white on red
constexpr int kSingleLine = 1;

constexpr int kFieldColumn = 12;
constexpr int kPathRow = 10, kTitleRow = 13;
// A command longer than the path field is cut to it when edited.
constexpr int kPathLength = 57;
constexpr int kTitleLength = static_cast<int>(formats::kTitleWidth);

void write_at(SetupProgram& s, int x, int y, std::string_view text) {
  s.console().gotoxy(x, y);
  s.console().write(text);
}

void colour_cells(SetupProgram& s, int x, int y, int n, uint8_t attr) {
  for (int i = 0; i < n; ++i) s.screen().put_attr(x + i, y, attr);
}

// The menu's name after "Directory is: ", 17 cells of a title as they are.
void write_title_cells(SetupProgram& s, int x, int y,
                       const std::array<char, formats::kTitleWidth>& title) {
  for (size_t i = 0; i < title.size(); ++i) {
    s.screen().put_char(x + static_cast<int>(i), y, static_cast<uint8_t>(title[i]));
    s.screen().put_attr(x + static_cast<int>(i), y, kNameAttr);
  }
}

void draw_form(SetupProgram& s, const EntryFormTarget& t) {
  const bool replacing = t.replaced_slot.has_value();
  s.open_box(kFormLeft, kFormTop, kFormRight, kFormBottom, kFormAttr);
  s.screen().draw_frame(kFormLeft, kFormTop, kFormRight, kFormBottom, kFrameAttr, kSingleLine);
  colour_cells(s, kFieldColumn, kPathRow, kPathLength, kFieldAttr);
  s.console().set_text_attr(kFormAttr);
  write_at(s, 26, 9, replacing ? "Enter new path for program: " : "Enter path for new program: ");
  write_at(s, 23, 17, "F1=Pop-Up dir     ESC=Return to Main");
  write_at(s, 27, 8, "Directory is: ");
  if (!t.submenu_slot) {
    s.console().set_text_attr(kNameAttr);
    s.console().write("MAIN MENU");
  } else {
    const int x = s.console().wherex();
    write_title_cells(s, x, 8,
                      replacing ? t.submenu_title
                                : s.state().table[static_cast<size_t>(*t.submenu_slot)].title);
  }
  colour_cells(s, kFieldColumn, kTitleRow, kTitleLength, kFieldAttr);
  s.console().set_text_attr(kFormAttr);
  write_at(s, 26, 12, replacing ? "Enter new title for program: " : "Enter title for new program: ");
  s.console().set_text_attr(kFieldAttr);
}

}  // namespace

std::optional<formats::MenuEntry> entry_form(SetupProgram& s, const EntryFormTarget& t) {
  auto& input = s.input();
  draw_form(s, t);
  const formats::MenuEntry* old =
      t.replaced_slot ? &s.state().table[static_cast<size_t>(*t.replaced_slot)] : nullptr;
  if (old) {
    write_at(s, kFieldColumn, kTitleRow, old->title_text());
    input.set_text(old->command_text().substr(0, kPathLength));
  }
  // A new entry's field is empty, or holds the command just refused.
  write_at(s, kFieldColumn, kPathRow, input.text());
  s.console().gotoxy(kFieldColumn, kPathRow);
  input.set_popup_flag(true);
  input.input_line(kPathLength, false, common::Echo::plain);
  input.set_popup_flag(false);

  // Blanks typed into the program path never reach the file; the options
  // behind it keep theirs.
  const TypedCommand typed =
      typed_command(input.text(), [&s](std::string_view path) { return s.file_exists(path); });
  const std::string& command = typed.command;
  input.set_text(command);
  const bool submenu_command = command.find('*') != std::string::npos;
  if (!typed.found) {
    s.error_beep();
    s.message_box("File does not exist, check spelling ");
    return std::nullopt;
  }
  if (t.submenu_slot && submenu_command) {
    s.message_box("Submenus may only be added to the main menu");
    s.go_to_main_screen();
  }

  input.set_text("");
  s.console().gotoxy(kFieldColumn, kTitleRow);
  if (old) {
    // An entry given no title starts with its field empty: a title typed
    // there is not followed by the stored blank.
    const std::string title = old->title_text();
    input.set_text(title == formats::kNoTitle ? std::string() : title);
    s.console().write(input.text());
    s.console().gotoxy(kFieldColumn, kTitleRow);
  }
  input.input_line(kTitleLength, false, common::Echo::plain);

  formats::MenuEntry entry;
  entry.set_command(command);
  entry.set_title(input.text());
  s.console().set_text_attr(kFormAttr);
  write_at(s, 35, 15, "Adding...");
  return entry;
}

}  // namespace tq::setup
