#!/bin/bash
# Quick clicks in a real terminal: the press and the release of a click
# reach the programs in one write, as a fast click or one over ssh does. In
# the menu such a click starts the highlighted entry; in the directory
# browser one on the close mark closes it.
#
#   tmux_quick_click_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=click
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/SETUP.EXE" "$DIST/BROWSE.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" \
  "$DIST/TQPASS.DAT" "$C/TQMENU/"
printf 'Hello\r\nC:\\WORK\\HELLO.BAT\r\n' >"$C/TQMENU/TQM.DAT"
printf '@ECHO OFF\r\nECHO Hello from the batch file\r\nPAUSE\r\n' >"$C/WORK/HELLO.BAT"
keys() { tm send-keys -t "$SESSION" "$@"; }
# A left-button press and its release at a cell, in one write.
quick_click() { tm send-keys -t "$SESSION" -l $'\e[<0;'"$1;$2"$'M\e[<0;'"$1;$2"'m'; }

start_tqm
wait_for "TQ MENU Version 2.50"
wait_for "Hello"
# The first report after the start only places the pointer.
tm send-keys -t "$SESSION" -l $'\e[<35;40;20M'
sleep 0.2
quick_click 40 20
wait_for "Hello from the batch file"
keys x
wait_for "TQ MENU Version 2.50"

open_setup
open_main_entry_form
wait_for "F1=Pop-Up dir"
keys F1
wait_for "F10=End search"
tm send-keys -t "$SESSION" -l $'\e[<35;40;20M'
sleep 0.2
# The close mark at column 32, row 3.
quick_click 32 3
wait_for "F10=End search" absent
wait_for "F1=Pop-Up dir"

keys Escape
wait_for "Press F10 to quit"
keys F10
wait_for "TQ MENU Version 2.50"
keys F10
wait_for "TQM-ENDED 0"
echo "PASS"
