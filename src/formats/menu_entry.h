// MenuEntry and MenuTable: one menu as the programs hold it in memory.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/fixed_text.h"

namespace tq::formats {

inline constexpr std::size_t kTitleWidth = 17;
inline constexpr std::size_t kCommandWidth = 80;

// Slots 0 to 23 are the menu's entries in file order (the 4 x 6 grid);
// slot 24 is the special slot that F3 starts.
inline constexpr int kMenuSlots = 25;
inline constexpr int kGridSlots = 24;
inline constexpr int kSpecialSlot = 24;

// The title a menu file holds for an entry given none: one blank, so that
// the readers, which end a menu at an empty title line, still see an entry.
inline constexpr std::string_view kNoTitle = " ";

struct MenuEntry {
  std::array<char, kTitleWidth> title{};
  std::array<char, kCommandWidth> command{};

  // An empty slot draws nothing and leaves its grid position free.
  bool is_empty() const { return title[0] == '\0'; }

  std::string title_text() const { return field_text(title); }
  std::string command_text() const { return field_text(command); }
  // Cut at the field width; a title of 17 characters fills the field.
  void set_title(std::string_view text) { set_field_text(title, text); }
  void set_command(std::string_view text) { set_field_text(command, text); }

  bool operator==(const MenuEntry&) const = default;
};

// All zero when value-initialised (`MenuTable table{};`).
using MenuTable = std::array<MenuEntry, kMenuSlots>;

}  // namespace tq::formats
