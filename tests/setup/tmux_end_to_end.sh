#!/bin/bash
# Setup in a real terminal: tmux at 80x25 runs tqm over a hand-made
# installation; the menu's F1 starts SETUP.EXE, which adds an entry, removes
# the first one (its submenu's file renumbered) and edits a title; F10 comes
# back to the menu, which shows the new menu. The files are compared byte
# for byte.
#
#   tmux_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=setup
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_menu_installation "$DIST"

start_tqm
wait_for "TQ MENU Version 2.50"
open_setup
stacked "Install to hard drive" "" " Add programs to Menu" || fail "the main screen's choices"

# Add "Hi" behind the three entries.
open_main_entry_form
wait_for "Directory is: MAIN MENU"
type_text 'C:\WORK\HELLO.BAT'
keys Enter
type_text 'Hi'
keys Enter
wait_for "Adding..."
wait_for "C:\\WORK\\HELLO.BAT" absent
keys Escape
wait_for "TQ MENU SETUP V 2.50"

# Remove the first entry: the submenu's file follows its entry to slot 0.
remove_first_main_entry Down
wait_for "Remove selected program (Y/N): " absent
wait_for "Hi"
keys Escape
wait_for "TQ MENU SETUP V 2.50"

# Edit the title of "Hi", now slot 2.
keys Down Down Down Enter
wait_for "Edit a Main or Sub menu item (M/S): "
keys m
wait_for "Other"
keys Down Down Enter
wait_for "Enter new path for program: "
keys Enter
keys Delete Delete
type_text 'Hey'
keys Enter
wait_for "Replace old menu entry (Y/N): "
keys y
wait_for "Hey"
keys Escape
wait_for "TQ MENU SETUP V 2.50"
keys F10
wait_for "TQ MENU Version 2.50"
wait_for "Hey"

bytes() { od -c <"$1"; }
want=$(printf 'Games\r\n*\r\nOther\r\nC:\\WORK\\HELLO.BAT\r\nHey\r\nC:\\WORK\\HELLO.BAT\r\n' | od -c)
[ "$(bytes "$C/TQMENU/TQM.DAT")" = "$want" ] || fail "TQM.DAT: $(bytes "$C/TQMENU/TQM.DAT")"
want=$(printf 'Inside the games\r\nC:\\WORK\\HELLO.BAT\r\n' | od -c)
[ "$(bytes "$C/TQMENU/MENU0.DAT")" = "$want" ] || fail "MENU0.DAT"
[ ! -e "$C/TQMENU/MENU1.DAT" ] || fail "MENU1.DAT is still there"

keys F10
wait_for "TQM-ENDED 0"
echo "PASS"
