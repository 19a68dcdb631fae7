#!/bin/bash
# DOS programs started from the menu in a real terminal (tmux at 80x25): a
# program that only writes lines writes them on the console between the
# menu's screens, and one that draws on the screen itself shows its video
# memory, reads a key and comes back to the menu. Every step waits for
# what the screen shows.
#
#   tmux_menu_dos.sh <tqm> <dist folder> <DOS test programs folder>
set -u
TQM=$1
DIST=$2
PROGRAMS=$3
SESSION=dos
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" "$DIST/TQPASS.DAT" "$C/TQMENU/"
cp "$PROGRAMS/HELLO.COM" "$PROGRAMS/DRAW.COM" "$C/WORK/"
printf 'Drawing\r\nC:\\WORK\\DRAW.COM\r\nGreeting\r\nC:\\WORK\\GREET.BAT\r\n' >"$C/TQMENU/TQM.DAT"
printf '@ECHO OFF\r\nHELLO\r\nPAUSE\r\n' >"$C/WORK/GREET.BAT"

start_tqm
wait_for "TQ MENU Version 2.50"
wait_for "Drawing"

tm send-keys -t "$SESSION" Enter
wait_for "A DOS program drawing"
shows "TQ MENU Version 2.50" && fail "the program's own text mode clears the menu"
tm send-keys -t "$SESSION" q
wait_for "TQ MENU Version 2.50"
wait_for "A DOS program drawing" absent

tm send-keys -t "$SESSION" Down Enter
wait_until "the program's lines, then the pause" \
  stacked "Hello from DOS" "Through a handle" "Press any key to continue"
tm send-keys -t "$SESSION" x
wait_for "TQ MENU Version 2.50"

tm send-keys -t "$SESSION" F10
wait_for "TQM-ENDED 0"
echo "PASS"
