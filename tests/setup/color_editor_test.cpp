// The colour editor: the colour screen and its preview, the stepping rows,
// the colour picker, and saving colors.inf.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_rig.h"

namespace tq::setup::tests {
namespace {

using formats::MenuColors;

// Longer than the question box's pause after an answer.
constexpr int kAnswerPause = 400;

const std::string kSaveQuestion = "Are you sure you want to save the new colors (Y/N): ";

// The colour screen of a mode ("m" or "s"), then `rows` Down on the list.
void open_colors(SetupRig& r, std::string_view mode, int rows = 0) {
  choose(r, Choice::colors);
  // Keys typed during the answer's pause would fill the keyboard buffer.
  r.host.type(mode).pause_ms(kAnswerPause);
  for (int i = 0; i < rows; ++i) r.host.press("Down");
}

// The picker from the list: Right and Down to a swatch, then Enter.
void pick(SetupRig& r, int right, int down) {
  r.host.press("Enter");
  for (int i = 0; i < right; ++i) r.host.press("Right");
  for (int i = 0; i < down; ++i) r.host.press("Down");
  r.host.press("Enter");
}

int list_bar_row(const SetupRig& r) {
  for (int y = 5; y <= 16; ++y)
    if (r.attr_run(43, y, 27) == 0x4F) return y;
  return 0;
}

MenuColors colors_in(const SetupRig& r) {
  MenuColors c = formats::kBuiltinColors;
  formats::decode_colors(formats::as_bytes(r.file("COLORS.INF").value_or("")), c);
  return c;
}

TEST(ColorEditor, AsksWhichSetAndDrawsTheMainScreenWithItsPreview) {
  SetupRig r;
  choose(r, Choice::colors);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(23, 13, 35), "Edit Main or Submenu colors (M/S): ") << r.dump();

  SetupRig m;
  open_colors(m, "m");
  EXPECT_TRUE(m.run());
  // The box, its frame and its two titles.
  EXPECT_EQ(m.ch(10, 2), 0xC9) << m.dump();
  EXPECT_EQ(m.ch(70, 19), 0xBC);
  EXPECT_EQ(m.attr(10, 10), 0x0E);
  EXPECT_EQ(m.text(43, 2, 14), "Select Colors ");
  EXPECT_EQ(m.attr_run(43, 2, 14), 0x0E);
  EXPECT_EQ(m.text(43, 19, 27), "Press ESC to Return to Main");
  // The swatches: column k row 3 + r is attribute 16k + r, "X" in the middle.
  for (const auto& [x, y, attr] : {std::tuple{12, 3, 0x00}, {15, 13, 0x1A}, {12, 16, 0x0D},
                                   {33, 18, 0x7F}, {30, 4, 0x61}}) {
    EXPECT_EQ(m.attr_run(x, y, 3), attr) << x << "," << y;
    EXPECT_EQ(m.text(x, y, 3), std::string("\0X\0", 3)) << x << "," << y;
  }
  const char* rows[] = {"Background Color 1",       "Background Color 2",
                        "Background Color 1 Texture", "Background Color 2 Texture",
                        "Menu Color",               "Menu Border type",
                        "Menu Border Color",        "Change Background Type",
                        "Change Highlight Color",   "Change Menu Shadow Color",
                        "Change Submenu Text",      "Save Color Changes"};
  for (int i = 0; i < 12; ++i) {
    const std::string text = rows[i];
    EXPECT_EQ(m.text(43, 5 + i, static_cast<int>(text.size())), text) << text;
  }
  EXPECT_EQ(list_bar_row(m), 5);
  EXPECT_EQ(m.attr(43, 6), 0x0F);

  // Setup's own starting colours (no colors.inf): type 1 stripes of full
  // blocks, odd columns in colour 2 (07h), even ones in colour 1 (04h).
  EXPECT_EQ(m.ch(1, 21), 0xDB);
  EXPECT_EQ(m.attr(1, 21), 0x07);
  EXPECT_EQ(m.attr(2, 25), 0x04);
  // The shadow (01h) keeps the pattern's characters.
  EXPECT_EQ(m.attr(62, 25), 0x01);
  EXPECT_EQ(m.ch(62, 25), 0xDB);
  EXPECT_EQ(m.attr(63, 25), 0x07);
  // The menu box: blanks in the menu colour, no frame (border type 0).
  EXPECT_EQ(m.ch(20, 22), 0);
  EXPECT_EQ(m.attr_run(20, 22, 41), 0x1F);
  EXPECT_EQ(m.text(21, 23, 30), "  Normal  Highlight  Submenu  ");
  EXPECT_EQ(m.attr_run(21, 23, 9), 0x1F);
  EXPECT_EQ(m.attr_run(30, 23, 11), 0x4F);
  EXPECT_EQ(m.attr_run(41, 23, 10), 0x1E);
}

TEST(ColorEditor, SubmenuModeListsElevenRowsAndPreviewsItsOwnSet) {
  MenuColors c = formats::kSetupStartingColors;
  c.sub.border_type = 2;
  c.sub.border_color = 0x1C;
  c.sub.texture_1 = 0xB1;
  SetupRig r;
  r.put("COLORS.INF", colors_file(c));
  open_colors(r, "s", 20);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(43, 15, 18), "Save Color Changes") << r.dump();
  EXPECT_EQ(r.ch(43, 16), 0);
  // Down stops on the last row of the list.
  EXPECT_EQ(list_bar_row(r), 15);
  // Type 4: two-column cells; p + row even is kind 1 (texture 1, colour 1).
  EXPECT_EQ(r.ch(1, 22), 0xB1);  // p = 0, row 22
  EXPECT_EQ(r.attr(2, 22), 0x04);
  EXPECT_EQ(r.ch(3, 22), 0xDB);
  EXPECT_EQ(r.attr(3, 22), 0x07);
  // A double frame in the border colour, the two samples.
  EXPECT_EQ(r.ch(20, 22), 0xC9);
  EXPECT_EQ(r.attr(60, 24), 0x1C);
  EXPECT_EQ(r.text(25, 23, 29), "   Normal        Highlight   ");
  EXPECT_EQ(r.attr_run(25, 23, 12), 0x1F);
  EXPECT_EQ(r.attr_run(37, 23, 17), 0x4F);
}

// The preview's highlight is the menu's: on a display without colours one
// that would look like the titles beside it stands apart as it does in the
// menu; in colour it is the colour chosen.
TEST(ColorEditor, ThePreviewShowsTheHighlightAsTheMenuDrawsIt) {
  MenuColors c = formats::kSetupStartingColors;
  c.main.highlight_color = 0x1B;  // differs from the titles (1Fh, 1Eh) in colour alone
  for (const auto& [display, shown] :
       {std::pair{platform::Display::monochrome, 0x7B}, {platform::Display::colour, 0x1B}}) {
    SetupRig r;
    r.machine.video.set_display(display);
    r.put("COLORS.INF", colors_file(c));
    open_colors(r, "m");
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.text(30, 23, 11), " Highlight ") << r.dump();
    EXPECT_EQ(r.attr_run(30, 23, 11), shown);
    EXPECT_EQ(r.attr_run(21, 23, 9), 0x1F);
    EXPECT_EQ(r.attr_run(41, 23, 10), 0x1E);
  }
}

TEST(ColorEditor, BackgroundTypeStepsBackAfterFourWithTheBarOnItsRow) {
  // Kind 1 is 04h, kind 2 07h. What cells (1,21), (2,21), (1,22), (3,21) show.
  struct Case {
    int presses;
    uint8_t type;
    uint8_t cells[4];
  };
  const Case cases[] = {
      {0, 1, {0x07, 0x04, 0x07, 0x07}},  // columns
      {1, 2, {0x07, 0x04, 0x04, 0x07}},  // single cells: column + row even is kind 2
      {2, 3, {0x04, 0x04, 0x07, 0x04}},  // rows: 21 kind 1, 22 kind 2
      {3, 4, {0x07, 0x07, 0x04, 0x04}},  // column pairs: p + row odd is kind 2
      {4, 1, {0x07, 0x04, 0x07, 0x07}},
  };
  for (const Case& c : cases) {
    SetupRig r;
    open_colors(r, "m", 7);
    for (int i = 0; i < c.presses; ++i) r.host.press("Enter");
    EXPECT_TRUE(r.run());
    SCOPED_TRACE(c.presses);
    EXPECT_EQ(r.state->color_editor.colors.main.background_type, c.type);
    EXPECT_EQ(r.attr(1, 21), c.cells[0]) << r.dump();
    EXPECT_EQ(r.attr(2, 21), c.cells[1]);
    EXPECT_EQ(r.attr(1, 22), c.cells[2]);
    EXPECT_EQ(r.attr(3, 21), c.cells[3]);
    EXPECT_EQ(list_bar_row(r), 12);
  }
}

TEST(ColorEditor, StepsTexturesAndBordersRoundTheirCyclesButLeavesOtherValues) {
  MenuColors c = formats::kSetupStartingColors;
  c.main.texture_1 = 'A';  // not one of the four textures
  c.main.texture_2 = 0xB2;
  c.main.border_type = 7;
  SetupRig r;
  r.put("COLORS.INF", colors_file(c));
  open_colors(r, "m", 2);
  r.host.keys({"Enter", "Down", "Enter", "Enter", "Down", "Down", "Enter"});
  EXPECT_TRUE(r.run());
  const auto& main = r.state->color_editor.colors.main;
  EXPECT_EQ(main.texture_1, 'A');
  EXPECT_EQ(main.texture_2, 0xB0);  // B2h, DBh, then round to B0h
  EXPECT_EQ(main.border_type, 7);
  // The odd texture shows in the preview all the same (kind 1: even columns).
  EXPECT_EQ(r.ch(2, 21), 'A') << r.dump();
  EXPECT_EQ(r.ch(1, 21), 0xB0);
  EXPECT_EQ(list_bar_row(r), 10);
}

TEST(ColorEditor, PickerMarksTheCurrentColourAndMovesEndMarkers) {
  SetupRig r;
  // Menu colour 1Fh: the second column, sixteenth row.
  open_colors(r, "m", 4);
  r.host.keys({"Enter", "Right", "Down"});
  EXPECT_TRUE(r.run());
  // The current colour's swatch.
  EXPECT_EQ(r.text(15, 18, 3), "\xFEO\xFE") << r.dump();
  EXPECT_EQ(r.attr_run(15, 18, 3), 0x1F);
  // The markers on (15,4): light shades in grey at both ends, the middle as
  // it was; the first swatch got back its colour and its characters.
  EXPECT_EQ(r.text(15, 4, 3), "\xB0X\xB0");
  EXPECT_EQ(r.attr(15, 4), 0x07);
  EXPECT_EQ(r.attr(16, 4), 0x11);
  EXPECT_EQ(r.attr(17, 4), 0x07);
  EXPECT_EQ(r.text(12, 3, 3), std::string("\0X\0", 3));
  EXPECT_EQ(r.attr_run(12, 3, 3), 0x00);
  EXPECT_EQ(r.text(15, 3, 3), std::string("\0X\0", 3));
  EXPECT_EQ(r.attr_run(15, 3, 3), 0x10);
}

// A blinking colour (80h and above) has no swatch, so none is marked.
TEST(ColorEditor, PickerMarksNothingForABlinkingColour) {
  SetupRig r;
  MenuColors colors = formats::kSetupStartingColors;
  colors.main.background_color_1 = 0x9F;
  r.put("COLORS.INF", colors_file(colors));
  open_colors(r, "m");
  r.host.press("Enter");
  EXPECT_TRUE(r.run());
  for (int y = 3; y <= 18; ++y)
    for (int x = 11; x <= 69; ++x)
      EXPECT_NE(r.ch(x, y), 0xFE) << "a mark at " << x << "," << y << "\n" << r.dump();
}

TEST(ColorEditor, PickerStopsAtTheGridsEdges) {
  SetupRig r;
  open_colors(r, "m");
  r.host.press("Enter");
  for (int i = 0; i < 10; ++i) r.host.press("Right");
  for (int i = 0; i < 20; ++i) r.host.press("Down");
  r.host.press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.state->color_editor.colors.main.background_color_1, 0x7F) << r.dump();
}

TEST(ColorEditor, PickedSwatchesSurviveASaveAndANewRead) {
  SetupRig r;
  r.put("COLORS.INF", colors_file(formats::kSetupStartingColors));
  open_colors(r, "m");
  pick(r, 1, 10);  // second column, eleventh row: 1Ah
  r.host.press("Down");
  pick(r, 0, 13);  // first column, fourteenth row: 0Dh
  for (int i = 0; i < 10; ++i) r.host.press("Down");
  r.host.press("Enter").type("y");
  EXPECT_TRUE(r.run());
  // The bar came back to each setting after its pick, and to the save row.
  EXPECT_EQ(list_bar_row(r), 16) << r.dump();
  MenuColors want = formats::kSetupStartingColors;
  want.main.background_color_1 = 0x1A;
  want.main.background_color_2 = 0x0D;
  ASSERT_EQ(r.file("COLORS.INF"), colors_file(want));
  EXPECT_EQ(r.file("COLORS.INF")->size(), 21u);

  // A new run reads them back: the preview's stripes in the two colours.
  SetupRig again;
  again.put("COLORS.INF", *r.file("COLORS.INF"));
  open_colors(again, "m");
  EXPECT_TRUE(again.run());
  EXPECT_EQ(again.state->color_editor.colors, want);
  EXPECT_EQ(again.attr(2, 21), 0x1A) << again.dump();
  EXPECT_EQ(again.attr(1, 21), 0x0D);
}

TEST(ColorEditor, TheBarComesBackOnThePickedSettingWithTheNewColourShown) {
  SetupRig r;
  open_colors(r, "m", 8);  // Change Highlight Color
  pick(r, 2, 14);          // 2Eh
  EXPECT_TRUE(r.run());
  EXPECT_EQ(list_bar_row(r), 13) << r.dump();
  EXPECT_EQ(r.attr_run(30, 23, 11), 0x2E);
  // The picker's markers are gone: the swatches are whole again.
  EXPECT_EQ(r.text(18, 17, 3), std::string("\0X\0", 3));
  EXPECT_EQ(r.attr_run(18, 17, 3), 0x2E);
}

TEST(ColorEditor, RowFifteenAndSixteenInBothModes) {
  // Main: row 15 picks the submenu-entry colour, row 16 asks to save.
  SetupRig main15;
  open_colors(main15, "m", 10);
  pick(main15, 3, 1);
  EXPECT_TRUE(main15.run());
  EXPECT_EQ(main15.state->color_editor.colors.submenu_entry_color, 0x31);
  EXPECT_EQ(main15.attr_run(41, 23, 10), 0x31) << main15.dump();

  SetupRig main16;
  open_colors(main16, "m", 11);
  main16.host.press("Enter");
  EXPECT_TRUE(main16.run());
  EXPECT_EQ(main16.text(14, 13, static_cast<int>(kSaveQuestion.size())), kSaveQuestion)
      << main16.dump();

  // Submenu: row 15 asks to save.
  SetupRig sub15;
  open_colors(sub15, "s", 10);
  sub15.host.press("Enter");
  EXPECT_TRUE(sub15.run());
  EXPECT_EQ(sub15.text(14, 13, static_cast<int>(kSaveQuestion.size())), kSaveQuestion)
      << sub15.dump();
}

TEST(ColorEditor, SubmenuModeChangesOnlyTheSubmenuSet) {
  SetupRig r;
  open_colors(r, "s", 4);
  pick(r, 5, 2);  // 52h
  r.host.keys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter"}).type("y");
  EXPECT_TRUE(r.run());
  MenuColors want = formats::kSetupStartingColors;
  want.sub.menu_color = 0x52;
  EXPECT_EQ(colors_in(r), want) << r.dump();
}

TEST(ColorEditor, NoToTheSaveLeavesTheFileUntouched) {
  MenuColors c = formats::kBuiltinColors;
  c.main.menu_color = 0x0A;  // a line feed, as a colour
  SetupRig r;
  r.put("COLORS.INF", colors_file(c));
  open_colors(r, "m", 7);
  r.host.press("Enter");  // background type 1 -> 2
  for (int i = 0; i < 4; ++i) r.host.press("Down");
  r.host.press("Enter").type("n");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.file("COLORS.INF"), colors_file(c));
  EXPECT_EQ(list_bar_row(r), 16) << r.dump();
  EXPECT_EQ(r.text(43, 13, 22), "Change Highlight Color") << "the question box is gone";
}

TEST(ColorEditor, ReadsTheRootFileAShortOneAndKeepsWhatItHeldWithout) {
  // Only at the root, and short: the bytes it lacks read as FFh.
  SetupRig root;
  root.rig.put_file("COLORS.INF", std::string("\x11\x22\x33", 3));
  open_colors(root, "m");
  EXPECT_TRUE(root.run());
  const MenuColors& c = root.state->color_editor.colors;
  EXPECT_EQ(c.submenu_entry_color, 0x11);
  EXPECT_EQ(c.main.background_color_1, 0x22);
  EXPECT_EQ(c.main.background_color_2, 0x33);
  EXPECT_EQ(c.main.menu_color, 0xFF);
  EXPECT_EQ(c.sub.texture_2, 0xFF);

  // The current directory's file comes first.
  SetupRig both;
  both.rig.put_file("COLORS.INF", std::string(21, '\x11'));
  both.put("COLORS.INF", std::string(21, '\x22'));
  open_colors(both, "m");
  EXPECT_TRUE(both.run());
  EXPECT_EQ(both.state->color_editor.colors.main.menu_color, 0x22);

  // No file anywhere: an unsaved change is still there at the next visit.
  SetupRig none;
  open_colors(none, "m", 7);
  none.host.keys({"Enter", "Escape", "Enter"}).type("m");
  EXPECT_TRUE(none.run());
  EXPECT_EQ(none.state->color_editor.colors.main.background_type, 2) << none.dump();
  EXPECT_FALSE(none.file("COLORS.INF"));
}

TEST(ColorEditor, EscapeAndF9GoToTheMainScreenF10EndsSetup) {
  for (const char* k : {"Escape", "F9"}) {
    SetupRig r;
    open_colors(r, "m", 3);
    r.host.press(k);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.main_bar_row(), 13) << k << "\n" << r.dump();
  }
  SetupRig picker;
  open_colors(picker, "m");
  picker.host.keys({"Enter", "Escape"});
  EXPECT_TRUE(picker.run());
  EXPECT_EQ(picker.main_bar_row(), 13) << picker.dump();
  SetupRig end;
  open_colors(end, "m");
  end.host.press("F10");
  EXPECT_FALSE(end.run());
  EXPECT_EQ(end.exit_code(), 0);
}

// --- failed saves: the old file stays whole

struct FailedSave {
  const char* name;
  std::function<void(SetupRig&)> arrange;
};

// The signal alone is mute with TQ_SOUND=off: the box says it in words.
TEST(ColorEditor, ASaveThatCannotBeWrittenIsToldAndKeepsTheOldFile) {
  const std::string old = colors_file(formats::kBuiltinColors);
  SetupRig full;
  full.put("COLORS.INF", old);
  FullDisk disk(full);
  open_colors(full, "m", 7);
  full.host.press("Enter");
  for (int i = 0; i < 4; ++i) full.host.press("Down");
  full.host.press("Enter").type("y");
  EXPECT_TRUE(full.run());
  EXPECT_TRUE(sounded_error_beep(full));
  EXPECT_EQ(full.text(16, 13, 46), "Cannot write the file COLORS.INF (write fault)") << full.dump();
  EXPECT_EQ(full.file("COLORS.INF"), old);

  SetupRig read_only;
  read_only.put("COLORS.INF", old);
  std::filesystem::permissions(read_only.rig.host_folder() + "/TQMENU/COLORS.INF",
                               std::filesystem::perms::owner_read);
  open_colors(read_only, "m", 11);
  read_only.host.press("Enter").type("y");
  EXPECT_TRUE(read_only.run());
  EXPECT_TRUE(sounded_error_beep(read_only));
  EXPECT_EQ(read_only.text(16, 13, 48), "Cannot write the file COLORS.INF (access denied)")
      << read_only.dump();
  EXPECT_EQ(read_only.file("COLORS.INF"), old);

  // A key, and back on the colour screen, the bar on the save row.
  SetupRig back;
  back.put("COLORS.INF", old);
  FullDisk full_again(back);
  open_colors(back, "m", 11);
  back.host.press("Enter").type("y").press("Space");
  EXPECT_TRUE(back.run());
  EXPECT_EQ(list_bar_row(back), 16) << back.dump();
}

TEST(ColorEditor, AReadOnlyFolderAsksTheDosQuestionAndNoEndsSetupWithTheFileWhole) {
  const std::string old = colors_file(formats::kBuiltinColors);
  SetupRig r;
  r.put("COLORS.INF", old);
  r.put("SETUP.EXE", "");
  open_colors(r, "m", 11);
  r.host.press("Enter").type("y").type("n");
  const std::string folder = r.rig.host_folder() + "/TQMENU";
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_exec);
  EXPECT_FALSE(r.run());
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  EXPECT_EQ(r.exit_code(), 0);
  EXPECT_EQ(r.file("COLORS.INF"), old);
  EXPECT_EQ(r.attr_run(1, 1, 80), 0x07);
  const auto& t = r.host.tones();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.front().hz, 1000);
}

}  // namespace
}  // namespace tq::setup::tests
