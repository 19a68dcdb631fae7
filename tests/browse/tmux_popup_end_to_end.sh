#!/bin/bash
# The directory pop-up in a real terminal: tmux at 80x25 runs tqm over a
# hand-made installation; the menu's F1 starts SETUP.EXE; in the path field
# of a new entry F1 starts BROWSE.EXE over setup's form; the user walks into
# a folder with the arrow keys and chooses a program, the field holds its
# path, and the entry reaches TQM.DAT byte for byte. The mouse closes a
# second browser without an answer.
#
#   tmux_popup_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=popup
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/SETUP.EXE" "$DIST/BROWSE.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" \
  "$DIST/TQPASS.DAT" "$C/TQMENU/"
printf 'Hello\r\nC:\\WORK\\HELLO.BAT\r\n' >"$C/TQMENU/TQM.DAT"
printf '@ECHO OFF\r\nECHO Hello\r\n' >"$C/WORK/HELLO.BAT"
: >"$C/WORK/NOTES.TXT"
mkdir -p "$C/WORK/OLD"
keys() { tm send-keys -t "$SESSION" "$@"; }

start_tqm
wait_for "TQ MENU Version 2.50"
open_setup
open_main_entry_form
wait_for "F1=Pop-Up dir"

# The root of C: holds TQM.BAT, TQMENU and WORK, in that order.
keys F1
wait_for "F10=End search"
wait_for "3 Items"
stacked "TQM.BAT" "TQMENU" "WORK" || fail "the root's listing"
keys Down Down Enter
wait_for 'C:\WORK\*.*'
wait_for "4 Items"
stacked " . " " .. " "HELLO.BAT" "OLD" || fail "the folder's listing"
keys Down Down Enter
wait_for "F10=End search" absent
wait_for "Enter path for new program: "
wait_for 'C:\WORK\HELLO.BAT'
[ ! -e "$C/TQMENU/TQDOS.INF" ] || fail "tqdos.inf was left behind"

# A second browser, closed with the mouse on its close mark: the field keeps
# the path.
keys F1
wait_for "F10=End search"
# An SGR mouse press and release at column 32, row 3 (the close mark).
tm send-keys -t "$SESSION" -l $'\e[<0;32;3M'
sleep 0.1
tm send-keys -t "$SESSION" -l $'\e[<0;32;3m'
wait_for "F10=End search" absent
wait_for 'C:\WORK\HELLO.BAT'

keys Enter
tm send-keys -t "$SESSION" -l "Hi"
wait_for "Hi"
keys Enter
wait_for "Adding..."
keys Escape
wait_for "TQ MENU SETUP V 2.50"
keys F10
wait_for "TQ MENU Version 2.50"
wait_for "Hi"

bytes() { od -c <"$1"; }
want=$(printf 'Hello\r\nC:\\WORK\\HELLO.BAT\r\nHi\r\nC:\\WORK\\HELLO.BAT\r\n' | od -c)
[ "$(bytes "$C/TQMENU/TQM.DAT")" = "$want" ] || fail "TQM.DAT: $(bytes "$C/TQMENU/TQM.DAT")"
[ ! -e "$C/TQMENU/TQDOS.INF" ] || fail "tqdos.inf was left behind"

keys F10
wait_for "TQM-ENDED 0"
echo "PASS"
