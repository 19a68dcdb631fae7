// The colour editor: the question which set, the colour screen with its
// settings list and preview, the colour picker and the save.
#include "setup/color_editor.h"

#include <string>

#include "formats/bytes.h"
#include "setup/color_preview.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

// The box with the swatches on the left and the settings on the right; the
// current box is its interior (11,3)-(69,18).
constexpr int kBoxLeft = 10, kBoxTop = 2, kBoxRight = 70, kBoxBottom = 19;
constexpr uint8_t kBoxAttr = 0x0F;    // bright white on black
constexpr uint8_t kFrameAttr = 0x0E;  // yellow on black
constexpr int kDoubleLine = 2;
constexpr int kListColumn = 43;

// The swatches: eight columns of one background colour, sixteen rows of one
// foreground colour, three cells each.
constexpr int kSwatchFirstColumn = 12;
constexpr int kSwatchWidth = 3;
constexpr int kSwatchColumns = 8;
constexpr int kSwatchFirstRow = 3;
constexpr int kSwatchRows = 16;
constexpr uint8_t kSwatchMark = 'X';
// The current colour's swatch: small squares at its ends, a ring between.
constexpr uint8_t kCurrentEnd = 0xFE;
constexpr uint8_t kCurrentMiddle = 'O';
// Colours 128 and above blink; the grid offers none, so none is marked.
constexpr int kAttributeCount = kSwatchColumns * kSwatchRows;

// The bar over the settings list: column 33 of the box is screen column 43,
// row 3 is screen row 5; the list ends on row 16 (main) or 15 (submenu).
GridLayout list_layout(ColorMode mode) {
  const int rows = static_cast<int>(color_settings(mode).size());
  return GridLayout{
      .first_column = 33,
      .first_row = 3,
      .last_column = 33,
      .last_row = 3 + rows - 1,
      .row_step = 1,
      .column_step = 27,
      .bar_width = 27,
      .highlight_style = 0,
  };
}

// The markers over the swatches, from (12,3) over columns 12-33 and rows
// 3-18; the box's bottom row stops them there.
constexpr GridLayout kPickerLayout{
    .first_column = 2,
    .first_row = 1,
    .last_column = 25,
    .last_row = 17,
    .row_step = 1,
    .column_step = 3,
    .bar_width = 3,
    .highlight_style = 1,
};

ColorEditorState& editor(SetupProgram& setup) {
  return setup.state().color_editor;
}

void draw_swatches(SetupProgram& setup) {
  auto& screen = setup.screen();
  for (int k = 0; k < kSwatchColumns; ++k) {
    for (int r = 0; r < kSwatchRows; ++r) {
      const int x = kSwatchFirstColumn + kSwatchWidth * k;
      const int y = kSwatchFirstRow + r;
      const auto attr = static_cast<uint8_t>(16 * k + r);
      for (int i = 0; i < kSwatchWidth; ++i) {
        screen.put_char(x + i, y, i == 1 ? kSwatchMark : 0);
        screen.put_attr(x + i, y, attr);
      }
    }
  }
}

void draw_color_screen(SetupProgram& setup) {
  const ColorEditorState& e = editor(setup);
  auto& screen = setup.screen();
  auto& con = setup.console();
  draw_color_preview(screen, e.colors, e.mode);
  setup.open_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBoxAttr);
  screen.draw_frame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kFrameAttr, kDoubleLine);
  draw_swatches(setup);
  con.set_text_attr(kFrameAttr);
  con.gotoxy(kListColumn, kBoxTop);
  con.write("Select Colors ");
  con.gotoxy(kListColumn, kBoxBottom);
  con.write("Press ESC to Return to Main");
  con.set_text_attr(kBoxAttr);
  int row = kFirstSettingRow;
  for (const ColorSetting& s : color_settings(e.mode)) {
    con.gotoxy(kListColumn, row++);
    con.write(s.text);
  }
}

// One of the 128 attributes for the setting on the row just chosen.
void pick_color(SetupProgram& setup, uint8_t& setting) {
  GridState& grid = setup.state().grid;
  // The picker starts on the first swatch; the list's bar comes back to
  // the setting afterwards.
  const auto back_to = grid.return_position;
  grid.return_position.reset();
  setup.state().highlight_style = 1;
  draw_swatches(setup);
  if (setting < kAttributeCount) {
    const int x = kSwatchFirstColumn + kSwatchWidth * (setting / 16);
    const int y = kSwatchFirstRow + setting % 16;
    setup.screen().put_char(x, y, kCurrentEnd);
    setup.screen().put_char(x + 1, y, kCurrentMiddle);
    setup.screen().put_char(x + 2, y, kCurrentEnd);
  }
  const common::CellPosition chosen = setup.run_grid(kPickerLayout);
  setting = static_cast<uint8_t>(16 * ((chosen.column - kSwatchFirstColumn) / kSwatchWidth) +
                                 (chosen.row - kSwatchFirstRow));
  grid.return_position = back_to;
  setup.state().highlight_style = 0;
}

void save_colors(SetupProgram& setup) {
  if (!setup.ask_question("Are you sure you want to save the new colors (Y/N): ",
                          QuestionKind::yes_no))
    return;
  const auto bytes = formats::encode_colors(editor(setup).colors);
  // The disk writes beside the old file and puts the new one in its place
  // only when every byte is out, so a failure leaves the old colours whole.
  const platform::DosError e =
      setup.write_file("colors.inf", std::string(bytes.begin(), bytes.end()),
                       platform::FileMode::binary);
  if (e == platform::DosError::none) return;
  setup.error_beep();
  setup.message_box("Cannot write the file COLORS.INF (" +
                    std::string(platform::dos_error_text(e)) + ")");
}

void act_on(SetupProgram& setup, const ColorSetting& s) {
  ColorEditorState& e = editor(setup);
  switch (s.action) {
    case ColorAction::pick:
      pick_color(setup, setting_byte(e.colors, e.mode, s));
      return;
    case ColorAction::step: {
      uint8_t& value = setting_byte(e.colors, e.mode, s);
      value = next_in_cycle(value, s.cycle);
      return;
    }
    case ColorAction::save:
      save_colors(setup);
      return;
  }
}

}  // namespace

void read_colors(SetupProgram& setup) {
  for (const char* path : {"colors.inf", "\\colors.inf"}) {
    // Taken as plain bytes: 0Ah, 0Dh and 1Ah are colours like any other.
    const auto file = setup.read_file(path, platform::FileMode::binary);
    if (!file) continue;
    formats::decode_colors(formats::as_bytes(file.value), editor(setup).colors);
    return;
  }
}

void run_color_editor(SetupProgram& setup) {
  read_colors(setup);
  const bool main = setup.ask_question("Edit Main or Submenu colors (M/S): ", QuestionKind::main_sub);
  ColorEditorState& e = editor(setup);
  e.mode = main ? ColorMode::main : ColorMode::submenu;
  const auto settings = color_settings(e.mode);
  for (;;) {
    draw_color_screen(setup);
    const common::CellPosition chosen = setup.run_grid(list_layout(e.mode));
    // After the action the bar comes back to the setting just used.
    setup.state().grid.return_position = chosen;
    const int index = chosen.row - kFirstSettingRow;
    if (index >= 0 && index < static_cast<int>(settings.size()))
      act_on(setup, settings[static_cast<size_t>(index)]);
  }
}

}  // namespace tq::setup
