#!/bin/bash
# Setup's menu edits as a user lives them, in a real terminal: tmux at
# 80x25 runs tqm, the menu's F1 starts SETUP.EXE; an entry added without a
# title stays an entry when another is removed, and with TQM.DAT made
# read-only a removal says "Cannot write the file TQM.DAT" and changes no
# file (nothing is written at the root instead, no submenu file renamed).
# The files are compared byte for byte.
#
#   tmux_menu_faults_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=faults
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_menu_installation "$DIST"
bytes() { od -c <"$1"; }
same_bytes() {
  [ "$(bytes "$1")" = "$(printf '%b' "$2" | od -c)" ] || fail "$1: $(bytes "$1")"
}

start_tqm
wait_for "TQ MENU Version 2.50"
open_setup

# An entry added with an empty title: Enter alone in the title field.
open_main_entry_form
type_text 'C:\WORK\HELLO.BAT'
keys Enter
wait_for "Enter title for new program:"
keys Enter
wait_for "Adding..."
wait_for "C:\\WORK\\HELLO.BAT" absent
keys Escape
wait_for "TQ MENU SETUP V 2.50"
same_bytes "$C/TQMENU/TQM.DAT" \
  'Hello\r\nC:\\WORK\\HELLO.BAT\r\nGames\r\n*\r\nOther\r\nC:\\WORK\\HELLO.BAT\r\n \r\nC:\\WORK\\HELLO.BAT\r\n'

# Removing the first entry keeps the untitled one behind it; the submenu's
# file follows its entry to slot 0.
remove_first_main_entry Down
wait_for "Remove selected program (Y/N): " absent
wait_for "Hello" absent
keys Escape
wait_for "TQ MENU SETUP V 2.50"
menu='Games\r\n*\r\nOther\r\nC:\\WORK\\HELLO.BAT\r\n \r\nC:\\WORK\\HELLO.BAT\r\n'
games='Inside the games\r\nC:\\WORK\\HELLO.BAT\r\n'
same_bytes "$C/TQMENU/TQM.DAT" "$menu"
same_bytes "$C/TQMENU/MENU0.DAT" "$games"

# A read-only TQM.DAT: the removal of the submenu entry, its file's
# deletion said yes to, is told and nothing changes.
chmod a-w "$C/TQMENU/TQM.DAT"
remove_first_main_entry
wait_for "the subdirectoy, continue? (Y/N):"
keys y
wait_for "Cannot write the file TQM.DAT"
keys Enter
wait_for "Cannot write the file TQM.DAT" absent
wait_for "TQ MENU SETUP V 2.50"
keys F10
wait_for "TQ MENU Version 2.50"
wait_for "Games"
same_bytes "$C/TQMENU/TQM.DAT" "$menu"
same_bytes "$C/TQMENU/MENU0.DAT" "$games"
[ ! -e "$C/TQM.DAT" ] || fail "a TQM.DAT was written at the root"
[ ! -e "$C/TQMENU/MENU1.DAT" ] || fail "MENU1.DAT is there again"
chmod u+w "$C/TQMENU/TQM.DAT"

keys F10
wait_for "TQM-ENDED 0"
echo "PASS"
