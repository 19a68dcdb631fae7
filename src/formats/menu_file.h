// The menu data files TQM.DAT and menu<N>.dat: a DOS text file of entries,
// each a title line followed by a command line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/menu_entry.h"

namespace tq::formats {

// Accepts any bytes: LF or CR LF line ends (a lone CR is an ordinary
// character), 1Ah ends the file, lines pair strictly into title and command
// (an empty line is an empty field), at most 25 entries, a last line without
// LF and a partial last entry are kept, over-long lines are cut at the field.
// Slots that the file does not reach are all zero.
MenuTable decode_menu_file(std::string_view bytes);
MenuTable decode_menu_file(std::span<const uint8_t> bytes);

// The number of entries a table holds: its slots up to the last one with a
// title or a command (0 to 25). Slots in between that hold neither are
// entries of the file too (two empty lines), kept where they are.
int menu_table_length(const MenuTable& table);

// The bytes of a rewritten menu file, CR LF line ends included, to be written
// as they are (not through text-mode translation): every entry the table
// holds (menu_table_length), in slot order, so that a rewrite drops none
// that the file held. An entry with a command and an empty title is written
// with the title " ", so that the readers of both programs, which end a
// table at an empty title line on the next rewrite or show no entry there,
// still see an entry. A field that fills its width is written whole. An LF
// or 1Ah inside a field (a typed Ctrl-J or Ctrl-Z) is written as a space: on
// reading it would end the line or the file and shift or drop every entry
// after it.
std::string encode_menu_table(const MenuTable& table);

// The two lines of one entry, CR LF ended, fields as encode_menu_table
// writes them.
std::string encode_menu_entry(const MenuEntry& entry);

// A menu file's bytes with one entry added behind its last entry. A last
// line without its line end (a file edited by hand) is ended first, or the
// new title would join the last command; a 1Ah that ends the file stays
// behind the new entry, or the entry would lie beyond the end mark.
std::string append_menu_entry(std::string_view file, const MenuEntry& entry);

}  // namespace tq::formats
