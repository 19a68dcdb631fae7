// The configuration editor: the screen, the delay, the toggles written at
// once, the special program path, and setup ending when tqm.cfg cannot be
// written.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_rig.h"
#include "setup/config_editor.h"
#include "setup/setup_program.h"

namespace tq::setup::tests {
namespace {

// The screen, then `rows` settings down (Down steps three screen rows).
void open_config(SetupRig& r, int rows = 0) {
  choose(r, Choice::configuration);
  for (int i = 0; i < rows; ++i) r.host.press("Down");
}

// Decodes the file as it is on the rig's disk, not the settings setup holds in memory. A missing
// TQM.CFG is decoded from an empty string, so a test that must tell "no file" from "all zero" has
// to ask r.file first.
formats::MenuConfig config_in(const SetupRig& r) {
  return formats::decode_config(formats::as_bytes(r.file("TQM.CFG").value_or("")));
}

std::string config_file(const formats::MenuConfig& c) {
  const auto bytes = formats::encode_config(c);
  return std::string(bytes.begin(), bytes.end());
}

// The five buttons sit on rows 6, 9, 12, 15 and 18, two cells wide from column 12. The button
// under the bar has attribute 4Fh, and 0 means that no button has it, since row 0 is not a button
// row.
int bar_row(const SetupRig& r) {
  for (int y = 6; y <= 18; y += 3)
    if (r.attr_run(12, y, 2) == 0x4F) return y;
  return 0;
}

TEST(ConfigEditor, DrawsTheButtonsLabelsAndFields) {
  SetupRig r;
  r.config.set_command("C:\\DOS\\EDIT.COM");
  r.config.blank_delay = 5;
  r.config.double_click = 0;
  r.config.slide = 1;
  r.config.menu_direction = 0;
  open_config(r, 1);
  // True means setup was still running when the scripted keys were used up, so the screen read
  // below is the editor's own.
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.ch(10, 4), 0xC9) << r.dump();
  EXPECT_EQ(r.attr(70, 10), 0x0E);
  const std::pair<int, std::string> labels[] = {
      {6, "Special program path (F3 key on menu):"},
      {9, "Delay before screen blank (min.) 0-500, 0=off"},
      {12, "Mouse double click (no)"},
      {15, "Mouse slide (yes)"},
      {18, "Menu direction (top to bottom)"},
  };
  for (const auto& [row, text] : labels) {
    EXPECT_EQ(r.text(15, row, static_cast<int>(text.size())), text) << row;
    EXPECT_EQ(r.attr_run(15, row, static_cast<int>(text.size())), 0x07) << row;
    // Row 9 is left out because the bar stands there, and its button is red instead of blue.
    if (row != 9) {
      EXPECT_EQ(r.attr_run(12, row, 2), 0x1F) << "button " << row;
    }
  }
  // The bar on the delay's button, the one it left blue again.
  EXPECT_EQ(bar_row(r), 9);
  EXPECT_EQ(r.attr(14, 9), 0x0F);
  // The two red fields.
  EXPECT_EQ(r.attr_run(15, 7, 41), 0x4F);
  // The path field is 41 cells, columns 15 to 55, one more than the 40 characters that can be
  // typed. Column 56 is the first cell outside it.
  EXPECT_EQ(r.attr(56, 7), 0x0F);
  // The path has 15 characters. The sixteenth cell must hold a NUL, not a blank.
  EXPECT_EQ(r.text(15, 7, 16), std::string("C:\\DOS\\EDIT.COM") + '\0');
  EXPECT_EQ(r.attr_run(15, 10, 3), 0x4F);
  // The number is right-aligned in its three cells, and column 18 is already outside the field.
  EXPECT_EQ(r.text(15, 10, 3), "  5");
  EXPECT_EQ(r.attr(18, 10), 0x0F);
}

TEST(ConfigEditor, TheDelayStoredForWhatIsTyped) {
  struct Case {
    std::string typed;
    int8_t stored;
    std::string shown;
  };
  // The result must be told apart from the starting delay of 9: outside 0-500 gives 5, so 600 and
  // -1 both do. 300 is allowed but the stored byte is signed, so it is held at 127. Enter on an
  // empty field stores 0 and does not keep the 9.
  const Case cases[] = {
      {"30", 30, " 30"}, {"0", 0, "  0"},     {"600", 5, "  5"},
      {"-1", 5, "  5"},  {"300", 127, "127"}, {"", 0, "  0"},
  };
  for (const Case& c : cases) {
    SetupRig r;
    r.config.blank_delay = 9;
    open_config(r, 1);
    // The first Enter opens the field, the second takes what was typed.
    r.host.press("Enter").type(c.typed).press("Enter");
    EXPECT_TRUE(r.run());
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(config_in(r).blank_delay, c.stored);
    EXPECT_EQ(r.file("TQM.CFG")->size(), 49u);
    EXPECT_EQ(r.text(15, 10, 3), c.shown) << r.dump();
    EXPECT_EQ(bar_row(r), 9);
  }
}

TEST(ConfigEditor, BlankDelayOfTheTypedText) {
  // The number is read from the front: leading blanks and a sign are accepted, reading stops at
  // the first other character, and no digits give 0. The range is tested before the cap, so 500
  // becomes 127 while 501 becomes 5.
  const std::pair<std::string, int> cases[] = {
      {"127", 127}, {"128", 127}, {"500", 127}, {"501", 5},  {"-0", 0},  {"+7", 7},
      {" 12", 12},  {"12x", 12},  {"x12", 0},   {"-", 0},    {"999", 5}, {"-99", 5},
  };
  for (const auto& [typed, stored] : cases) EXPECT_EQ(blank_delay_of(typed), stored) << typed;
}

TEST(ConfigEditor, TogglesAreWrittenAtOnce) {
  struct Case {
    int rows;
    uint8_t before;
    uint8_t after;
    std::string label;
  };
  // A toggle turns 1 into 0 and the other values tried here (0, 2, 5, FFh) into 1, so a stray byte
  // becomes a valid one at the first Enter.
  const Case cases[] = {
      {2, 0, 1, "Mouse double click (yes)"},
      {2, 1, 0, "Mouse double click (no)"},
      {2, 2, 1, "Mouse double click (yes)"},
      {3, 0, 1, "Mouse slide (yes)"},
      {3, 0xFF, 1, "Mouse slide (yes)"},
      {4, 1, 0, "Menu direction (top to bottom)"},
      {4, 0, 1, "Menu direction (left to right)"},
      {4, 5, 1, "Menu direction (left to right)"},
  };
  for (const Case& c : cases) {
    SetupRig r;
    // Indexed by the number of Downs. The first two entries stand for the path and the delay,
    // which no case here uses; the menu direction is set on its own.
    uint8_t* bytes[] = {nullptr, nullptr, &r.config.double_click, &r.config.slide};
    if (c.rows == 4)
      r.config.menu_direction = c.before;
    else
      *bytes[c.rows] = c.before;
    open_config(r, c.rows);
    r.host.press("Enter");
    EXPECT_TRUE(r.run());
    SCOPED_TRACE(c.label);
    // No key leaves the editor before this, so the new value can only be in the file if the toggle
    // itself wrote it.
    const auto cfg = config_in(r);
    const unsigned got = c.rows == 2 ? cfg.double_click : c.rows == 3 ? cfg.slide : cfg.menu_direction;
    EXPECT_EQ(got, c.after);
    // Two Downs give row 12, four give row 18. The bar must still be there after the toggle.
    const int row = 6 + 3 * c.rows;
    EXPECT_EQ(r.text(15, row, static_cast<int>(c.label.size())), c.label) << r.dump();
    EXPECT_EQ(bar_row(r), row);
  }
}

TEST(ConfigEditor, AByteNeitherOneNorZeroShowsNoLine) {
  SetupRig r;
  r.config.double_click = 2;
  r.config.slide = 7;
  r.config.menu_direction = 2;
  open_config(r);
  EXPECT_TRUE(r.run());
  // Column 15 is where a label begins. A NUL there shows that the line was left undrawn, not drawn
  // with one of its two texts.
  for (int row : {12, 15, 18}) EXPECT_EQ(r.ch(15, row), 0) << row << "\n" << r.dump();
}

TEST(ConfigEditor, TheDoubleClickToggleTakesEffectInTheVeryNextGrid) {
  // Turned on, the redrawn screen's grid takes no single click: the bar's
  // setting is not toggled back.
  SetupRig single;
  open_config(single, 2);
  single.host.press("Enter").pause_ms(100);
  // The long pause lets the time for a second click run out, so this counts as one single click.
  single.host.mouse_buttons(1).pause_ms(20).mouse_buttons(0).pause_ms(1000);
  EXPECT_TRUE(single.run());
  EXPECT_EQ(config_in(single).double_click, 1) << single.dump();

  // Two clicks inside the window do choose, and toggle it back.
  SetupRig twice;
  open_config(twice, 2);
  twice.host.press("Enter").pause_ms(100);
  twice.host.mouse_buttons(1).pause_ms(20).mouse_buttons(0).pause_ms(100).mouse_buttons(1);
  twice.host.pause_ms(20).mouse_buttons(0).pause_ms(1000);
  EXPECT_TRUE(twice.run());
  EXPECT_EQ(config_in(twice).double_click, 0) << twice.dump();
  EXPECT_EQ(twice.text(15, 12, 23), "Mouse double click (no)");
}

TEST(ConfigEditor, ThePathIsTypedIntoTheFieldAndWritten) {
  SetupRig r;
  open_config(r);
  r.host.press("Enter").type("C:\\WP51\\WP.EXE").press("Enter");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(config_in(r).command_text(), "C:\\WP51\\WP.EXE");
  EXPECT_EQ(r.text(15, 7, 14), "C:\\WP51\\WP.EXE") << r.dump();
  EXPECT_EQ(bar_row(r), 6);

  // The field starts with the path held: Enter alone keeps it, and typing
  // goes in front of it.
  SetupRig keep;
  keep.config.set_command("C:\\A.EXE");
  open_config(keep);
  // Enter opens the field, Enter keeps the path unchanged, and the third Enter opens it again,
  // with the cursor at the start.
  keep.host.keys({"Enter", "Enter", "Enter"}).type("D").press("Enter");
  EXPECT_TRUE(keep.run());
  EXPECT_EQ(config_in(keep).command_text(), "DC:\\A.EXE");

  // At most 40 characters are typed.
  SetupRig full;
  open_config(full);
  // Five of the 45 characters are dropped, and Enter still accepts the rest.
  full.host.press("Enter").type(std::string(45, 'p')).press("Enter");
  EXPECT_TRUE(full.run());
  EXPECT_EQ(config_in(full).command_text(), std::string(40, 'p'));
}

TEST(ConfigEditor, EscapeInThePathFieldLeavesTheFileAsItWas) {
  SetupRig r;
  r.config.set_command("C:\\OLD.EXE");
  r.config.blank_delay = 3;
  open_config(r);
  r.host.press("Enter").type("C:\\NEW.EXE").press("Escape");
  EXPECT_TRUE(r.run());
  EXPECT_EQ(config_in(r), r.config);
  // Escape does not just close the field: it goes back to the main screen, with the bar on the
  // configuration choice.
  EXPECT_EQ(r.main_bar_row(), 19) << r.dump();
}

// The path field with a browser that hands back `path` on F1.
std::optional<std::string> path_after_popup(SetupRig& r, std::string path) {
  r.host.keys({"Enter", "F1", "Enter"});
  // Runs the editor directly, without the main screen, so the hook can be set before the first key
  // is read.
  r.run_piece([&](SetupProgram& s) {
    s.input().set_popup_hook([path](common::InputBuffer& buffer) {
      // Clearing the whole buffer first keeps the tail of the old path from showing behind a
      // shorter new one. The copy has no length check of its own, so the path must fit the buffer.
      buffer.fill('\0');
      std::copy(path.begin(), path.end(), buffer.begin());
    });
    run_config_editor(s);
  });
  if (!r.file("TQM.CFG")) return std::nullopt;
  return config_in(r).command_text();
}

TEST(ConfigEditor, APathFromTheBrowserIsKeptOnlyWhenItFits) {
  // Longer than the 40 characters that can be typed, yet kept: 44 is the limit for a path from the
  // browser. The second rig's path has one D more, 45 characters, and is refused.
  const std::string fits = "C:\\" + std::string(35, 'D') + "\\A.EXE";  // 44 characters
  SetupRig r;
  r.config.set_command("C:\\OLD.EXE");
  r.write_config = false;
  r.put("TQM.CFG", config_file(r.config));
  EXPECT_EQ(path_after_popup(r, fits), fits);

  SetupRig longer;
  longer.config.set_command("C:\\OLD.EXE");
  longer.write_config = false;
  longer.put("TQM.CFG", config_file(longer.config));
  EXPECT_EQ(path_after_popup(longer, "C:\\" + std::string(36, 'D') + "\\A.EXE"), "C:\\OLD.EXE");
  EXPECT_TRUE(sounded_error_beep(longer));
  EXPECT_EQ(longer.text(16, 13, 43), "That path is too long; the old one is kept.")
      << longer.dump();
}

TEST(ConfigEditor, WithoutTqmCfgAllIsZeroAndTheFirstChangeMakesTheFile) {
  SetupRig r;
  r.write_config = false;
  open_config(r, 3);
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.text(15, 10, 3), "  0") << r.dump();
  EXPECT_EQ(r.text(15, 12, 23), "Mouse double click (no)");
  // Looking at the screen and moving the bar must not create the file.
  EXPECT_FALSE(r.file("TQM.CFG"));

  SetupRig first;
  first.write_config = false;
  open_config(first, 3);
  first.host.press("Enter");
  EXPECT_TRUE(first.run());
  formats::MenuConfig want;
  want.slide = 1;
  // Compares the whole configuration, so the new file holds the changed setting and the defaults
  // for the rest.
  EXPECT_EQ(config_in(first), want);
}

TEST(ConfigEditor, ATqmCfgThatCannotBeWrittenIsToldAndSetupStays) {
  struct Case {
    const char* name;
    const char* reason;
    std::function<void(SetupRig&)> arrange;
  };
  // Declared outside the cases because the disk has to outlive the arrange call and stay in place
  // during the run.
  std::unique_ptr<FullDisk> full;
  const Case cases[] = {
      {"full disk", "write fault", [&](SetupRig& r) { full = std::make_unique<FullDisk>(r); }},
      {"read-only file", "access denied",
       [](SetupRig& r) {
         r.write_config = false;
         r.put("TQM.CFG", config_file(r.config));
         std::filesystem::permissions(r.rig.host_folder() + "/TQMENU/TQM.CFG",
                                      std::filesystem::perms::owner_read);
       }},
  };
  for (const Case& c : cases) {
    SetupRig r;
    r.config.blank_delay = 7;
    // Comes after the delay is set, because the read-only case writes TQM.CFG from r.config at
    // this point.
    c.arrange(r);
    open_config(r, 2);
    r.host.press("Enter");
    EXPECT_TRUE(r.run()) << c.name << ": setup waits in the message";
    const std::string told = "Cannot write the file TQM.CFG (" + std::string(c.reason) + ")";
    EXPECT_EQ(r.text(16, 13, static_cast<int>(told.size())), told) << c.name << "\n" << r.dump();
    // The delay of 7 proves that the old file survived the failed write, and the 0 that the toggle
    // did not reach it.
    EXPECT_EQ(config_in(r).blank_delay, 7) << c.name;
    EXPECT_EQ(config_in(r).double_click, 0) << c.name;
    EXPECT_TRUE(sounded_error_beep(r)) << c.name;
    // The disk is dropped while its rig still exists, and before the next rig gets one.
    full.reset();

    // A key, and the screen shows what the file holds.
    SetupRig on;
    on.config.blank_delay = 7;
    c.arrange(on);
    open_config(on, 2);
    // Space dismisses the message. The toggle is then shown as "no" again, so the failed change
    // does not linger in memory.
    on.host.keys({"Enter", "Space"});
    EXPECT_TRUE(on.run()) << c.name;
    EXPECT_EQ(on.text(15, 12, 23), "Mouse double click (no)") << c.name << "\n" << on.dump();
    EXPECT_EQ(on.text(15, 10, 3), "  7") << c.name;
    full.reset();
  }
}

}  // namespace
}  // namespace tq::setup::tests
