// The configuration editor: five settings, each behind a small button, each
// written to tqm.cfg as soon as it changes. Setup's reader and writer of
// tqm.cfg are here too.
#include "setup/config_editor.h"

#include <array>
#include <cctype>
#include <string>

#include "formats/bytes.h"
#include "formats/menu_config.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

constexpr int kBoxLeft = 10, kBoxTop = 4, kBoxRight = 70, kBoxBottom = 21;
constexpr uint8_t kBoxAttr = 0x0F;     // bright white on black
constexpr uint8_t kFrameAttr = 0x0E;   // yellow on black
constexpr uint8_t kButtonAttr = 0x1F;  // bright white on blue
constexpr uint8_t kLabelAttr = 0x07;   // light grey on black
constexpr uint8_t kFieldAttr = 0x4F;   // bright white on red
constexpr int kDoubleLine = 2;

constexpr int kButtonColumn = 12, kButtonWidth = 2;
constexpr int kLabelColumn = 15;

constexpr int kPathRow = 6, kPathFieldRow = 7;
constexpr int kPathFieldCells = 41;  // columns 15-55
constexpr int kPathTypedLength = 40;
constexpr int kDelayRow = 9, kDelayFieldRow = 10;
constexpr int kDelayFieldCells = 3;
constexpr int kDoubleClickRow = 12, kSlideRow = 15, kDirectionRow = 18;

// The bar covers a setting's button: column 2 of the box (11,5)-(69,20) is
// screen column 12, rows 2 to 14 are screen rows 6 to 18.
constexpr GridLayout kConfigGrid{
    .first_column = 2,
    .first_row = 2,
    .last_column = 2,
    .last_row = 14,
    .row_step = 3,
    .column_step = 0,
    .bar_width = 2,
    .highlight_style = 0,
};

// A toggled setting: its row, its byte and its two labels. A byte that is
// neither 1 nor 0 shows no label; choosing it makes it 1.
struct Toggle {
  int row;
  uint8_t formats::MenuConfig::* byte;
  std::string_view when_one;
  std::string_view when_zero;
};
constexpr std::array<Toggle, 2> kByteToggles{{
    {kDoubleClickRow, &formats::MenuConfig::double_click, "Mouse double click (yes)",
     "Mouse double click (no)"},
    {kSlideRow, &formats::MenuConfig::slide, "Mouse slide (yes)", "Mouse slide (no)"},
}};
constexpr std::string_view kLeftToRight = "Menu direction (left to right)";
constexpr std::string_view kTopToBottom = "Menu direction (top to bottom)";

// The delay field's values: the file's byte holds 127 at most, the label
// offers up to 500 minutes, and anything else gets the usual 5 minutes.
constexpr int kLongestDelay = 127;
constexpr int kOfferedDelay = 500;
constexpr int8_t kDefaultDelay = 5;

// The special program's field keeps its terminator.
constexpr size_t kPathRoom = formats::kSpecialCommandWidth - 1;

formats::MenuConfig& config(SetupProgram& setup) {
  return setup.state().config;
}

void write_label(SetupProgram& setup, int row, uint8_t value, std::string_view when_one,
                 std::string_view when_zero) {
  if (value != 0 && value != 1) return;
  auto& con = setup.console();
  con.gotoxy(kLabelColumn, row);
  con.write(value == 1 ? when_one : when_zero);
}

void write_delay(SetupProgram& setup) {
  auto& con = setup.console();
  con.set_text_attr(kFieldAttr);
  con.gotoxy(kLabelColumn, kDelayFieldRow);
  con.printf("%3d", config(setup).blank_delay);
}

void draw_config_screen(SetupProgram& setup) {
  auto& screen = setup.screen();
  auto& con = setup.console();
  const formats::MenuConfig& c = config(setup);
  setup.fill_background();
  setup.open_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBoxAttr);
  screen.draw_frame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kFrameAttr, kDoubleLine);
  for (int row : {kPathRow, kDelayRow, kDoubleClickRow, kSlideRow, kDirectionRow})
    for (int x = kButtonColumn; x < kButtonColumn + kButtonWidth; ++x)
      screen.put_attr(x, row, kButtonAttr);
  // A button that the bar leaves turns blue again.
  setup.state().palette.box_attr = kButtonAttr;

  con.set_text_attr(kLabelAttr);
  con.gotoxy(kLabelColumn, kPathRow);
  con.write("Special program path (F3 key on menu):");
  for (int x = kLabelColumn; x < kLabelColumn + kPathFieldCells; ++x)
    screen.put_attr(x, kPathFieldRow, kFieldAttr);
  con.set_text_attr(kFieldAttr);
  con.gotoxy(kLabelColumn, kPathFieldRow);
  con.write(c.command_text());

  con.set_text_attr(kLabelAttr);
  con.gotoxy(kLabelColumn, kDelayRow);
  con.write("Delay before screen blank (min.) 0-500, 0=off");
  for (int x = kLabelColumn; x < kLabelColumn + kDelayFieldCells; ++x)
    screen.put_attr(x, kDelayFieldRow, kFieldAttr);
  write_delay(setup);

  con.set_text_attr(kLabelAttr);
  for (const Toggle& t : kByteToggles) write_label(setup, t.row, c.*t.byte, t.when_one, t.when_zero);
  if (c.menu_direction <= 1)
    write_label(setup, kDirectionRow, static_cast<uint8_t>(c.menu_direction), kLeftToRight,
                kTopToBottom);
}

void edit_path(SetupProgram& setup) {
  auto& con = setup.console();
  auto& input = setup.input();
  con.gotoxy(kLabelColumn, kPathFieldRow);
  con.set_text_attr(kFieldAttr);
  input.set_text(config(setup).command_text());
  // F1 opens the directory browser while the field is open.
  input.set_popup_flag(true);
  input.input_line(kPathTypedLength, false, common::Echo::plain);
  input.set_popup_flag(false);
  if (input.text().size() > kPathRoom) {
    // A path picked with F1 can be longer than the field: cut, it would
    // name another program, so the old one stays.
    setup.error_beep();
    setup.message_box("That path is too long; the old one is kept.");
  } else {
    config(setup).set_command(input.text());
  }
  write_configuration(setup);
  con.set_text_attr(kLabelAttr);
}

void edit_delay(SetupProgram& setup) {
  auto& con = setup.console();
  auto& input = setup.input();
  con.gotoxy(kLabelColumn, kDelayFieldRow);
  con.set_text_attr(kFieldAttr);
  input.input_line(kDelayFieldCells, true, common::Echo::plain);
  con.set_text_attr(kLabelAttr);
  config(setup).blank_delay = blank_delay_of(input.text());
  con.set_text_attr(kFieldAttr);
  con.gotoxy(kLabelColumn, kDelayFieldRow);
  con.write("   ");
  write_delay(setup);
  con.set_text_attr(kLabelAttr);
  write_configuration(setup);
}

// 1 becomes 0, anything else 1.
uint8_t toggled(unsigned value) {
  return value == 1 ? 0 : 1;
}

void act_on(SetupProgram& setup, int row) {
  formats::MenuConfig& c = config(setup);
  switch (row) {
    case kPathRow:
      edit_path(setup);
      return;
    case kDelayRow:
      edit_delay(setup);
      return;
    case kDirectionRow:
      c.menu_direction = toggled(c.menu_direction);
      write_configuration(setup);
      return;
    default:
      break;
  }
  for (const Toggle& t : kByteToggles) {
    if (t.row != row) continue;
    c.*t.byte = toggled(c.*t.byte);
    write_configuration(setup);
  }
}

}  // namespace

void read_configuration(SetupProgram& setup) {
  const auto file = setup.read_file("tqm.cfg", platform::FileMode::binary);
  if (file) config(setup) = formats::decode_config(formats::as_bytes(file.value));
}

void write_configuration(SetupProgram& setup) {
  const auto bytes = formats::encode_config(config(setup));
  const platform::DosError e = setup.write_file(
      "tqm.cfg", std::string(bytes.begin(), bytes.end()), platform::FileMode::binary);
  if (e == platform::DosError::none) return;
  // The change is not in the file: the user is told so, and the screen,
  // drawn from the file again, shows what the file holds.
  setup.error_beep();
  setup.message_box("Cannot write the file TQM.CFG (" + std::string(platform::dos_error_text(e)) +
                    ")");
}

int8_t blank_delay_of(std::string_view typed) {
  size_t i = 0;
  while (i < typed.size() && std::isspace(static_cast<unsigned char>(typed[i]))) ++i;
  bool negative = false;
  if (i < typed.size() && (typed[i] == '-' || typed[i] == '+')) negative = typed[i++] == '-';
  long n = 0;
  for (; i < typed.size() && std::isdigit(static_cast<unsigned char>(typed[i])); ++i)
    n = std::min(n * 10 + (typed[i] - '0'), 100000L);
  if (negative) n = -n;
  if (n < 0 || n > kOfferedDelay) return kDefaultDelay;
  return static_cast<int8_t>(std::min<long>(n, kLongestDelay));
}

void run_config_editor(SetupProgram& setup) {
  for (;;) {
    read_configuration(setup);
    draw_config_screen(setup);
    const common::CellPosition chosen = setup.run_grid(kConfigGrid);
    // After the change the bar comes back to the setting just changed.
    setup.state().grid.return_position = chosen;
    act_on(setup, chosen.row);
  }
}

}  // namespace tq::setup
