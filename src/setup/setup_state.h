// Setup's program-wide state: what lives for the whole run, and the
// working state of the screens that the main screen resets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/text_screen.h"
#include "formats/menu_config.h"
#include "formats/menu_entry.h"
#include "setup/color_editor.h"
#include "setup/config_editor.h"
#include "setup/install.h"
#include "setup/menu_edits.h"
#include "setup/password_editor.h"
#include "setup/selection_grid.h"

namespace tq::setup {

// The characters and attributes of setup's own screens, put back on every
// entry to the main screen.
struct SetupPalette {
  uint8_t texture_attr_a = 0x19;  // bright blue on blue: the shaded cells
  uint8_t texture_attr_b = 0x01;  // blue on black: the solid cells
  uint8_t texture_char_a = 0xB0;  // light shade
  uint8_t texture_char_b = 0xDB;  // full block
  // The current box's interior; every open_box sets it anew, and a bar of
  // highlight style 0 leaving a cell gives it this attribute back.
  uint8_t box_attr = 0x70;
  uint8_t title_attr = 0x74;      // red on light grey: titles on frame lines
  uint8_t frame_attr = 0x7E;      // yellow on light grey
  uint8_t highlight_attr = 0x4F;  // bright white on red: the grid's bar
};

struct SetupState {
  // --- for the whole run
  // The running SETUP.EXE as a DOS path (at most 80 characters), and the
  // index of its last backslash: the home directory is the path up to and
  // including it.
  std::string home_path;
  int home_dir_length = -1;
  bool mouse_present = false;
  // Set each time the DOS error question is asked; a screen that wants to
  // know whether a step met one clears it before the step.
  bool critical_error = false;
  // The main screen's last choice, and whether it was made since the main
  // screen's grid last started.
  std::optional<common::CellPosition> remembered_choice;
  // tqm.cfg as last read (all zero before): the grid's double-click
  // setting and the direction of the pickers.
  formats::MenuConfig config;
  // The menu read last, the main menu or one submenu; kept from one screen
  // to the next, cleared by every reader.
  formats::MenuTable table{};

  // --- reset by the main screen
  SetupPalette palette;
  int highlight_style = 0;
  GridState grid;

  InstallState install;
  MenuEditState menu_edits;
  ColorEditorState color_editor;
  PasswordEditorState password_editor;
  ConfigEditorState config_editor;

  bool double_click() const { return config.double_click_on(); }
};

}  // namespace tq::setup
