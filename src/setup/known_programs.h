// The known-program search: a chosen drive is looked over for well-known
// programs at the places where their own installers put them, and every one
// found becomes an entry of setup's menu table for the new TQM.DAT.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/menu_entry.h"

namespace tq::setup {

class SetupProgram;

struct KnownProgram {
  std::string_view title;  // fits the 17-character title field
  // Written for drive C, in lower case; the search puts the scan drive in
  // the first character and keeps the rest as it is.
  std::string_view path;
};

// The DOS programs, tried first and in this order.
extern const std::array<KnownProgram, 17> kKnownPrograms;
// Well-known terminal programs where a Linux system keeps them: found on a
// drive that maps the host's root (D=/), tried after the DOS ones.
extern const std::array<KnownProgram, 7> kHostPrograms;

// Asks for a drive letter in its own box and makes it the scan drive
// (state().install.scan_drive). There is no way out but a letter.
void choose_scan_drive(SetupProgram& setup);
// Tries every known program on the scan drive; the found ones follow those
// of earlier searches in the table.
void search_programs(SetupProgram& setup);
// One candidate: when it is there, the next free slot gets its title and
// its path on the scan drive. Once all 25 slots are taken, programs found
// are left out.
void try_program_path(SetupProgram& setup, const KnownProgram& candidate);

// The closing notice's line about the searches: how many programs the new
// menu got and their titles, as many as fit in `width` characters (", ..."
// when not all do), or that none was found. `found` counts the table's
// slots from 0; the menu holds at most 24 of them.
std::string search_summary(const formats::MenuTable& table, int found, size_t width);

}  // namespace tq::setup
