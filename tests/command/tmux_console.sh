#!/bin/bash
# The DOS prompt layer in a real terminal: tmux at 80x25 runs tqm over a
# hand-made installation. A batch file the menu hands over runs a host
# program and PAUSEs: the program's line stays, the interpreter's output
# follows it below and a key goes on. A full-screen host program that leaves
# the alternate screen as it ends is followed by the menu's full screen on
# the alternate screen again. The user's shell never shows between two
# programs; F10 brings it back. Every step waits for what the screen shows.
#
#   tmux_console.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=console
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

# The screen's line numbers (from 1) that hold a text.
lines_of() { grep -nF -- "$1" <<<"$(screen)" | cut -d: -f1 | tr '\n' ' '; }
on_alternate_screen() { [ "$(tm display -p -t console '#{alternate_on}')" = "$1" ]; }
# How often the terminal was told to leave the alternate screen so far.
screen_leaves() { grep -ao $'\e\\[?1049l' "$WORK/bytes" 2>/dev/null | wc -l; }

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" "$DIST/TQPASS.DAT" "$C/TQMENU/"
printf 'Report\r\nC:\\WORK\\REPORT.BAT\r\nEditor\r\nC:\\WORK\\EDITOR.BAT\r\n' >"$C/TQMENU/TQM.DAT"
# printf gets its words as an argument vector: %s and \n are its own.
printf '@ECHO OFF\r\nprintf "%%s\\n" "Line from the host program"\r\nPAUSE\r\n' >"$C/WORK/REPORT.BAT"
printf 'ECHO Back in the batch file\r\nPAUSE\r\n' >>"$C/WORK/REPORT.BAT"
# An editor's screen: its own alternate screen, left as it ends.
printf '@ECHO OFF\r\nprintf "\\033[?1049h\\033[2J\\033[HEDITOR SCREEN\\033[?1049l"\r\nPAUSE\r\n' \
  >"$C/WORK/EDITOR.BAT"

start_tqm
tm pipe-pane -o -t console "cat >>'$WORK/bytes'"

wait_until "the menu" shows "F10=Exit to DOS"
tm send-keys -t console Enter
wait_until "the host program's line" shows "Line from the host program"
wait_until "the pause below it" stacked "Line from the host program" "Press any key to continue . . ."
shows "Now Loading Report" || fail "the menu's last screen stays above the program's output"
[ "$(lines_of "Press any key")" = "25 " ] || fail "the prompt on the last line"

tm send-keys -t console x
wait_until "the batch file going on" stacked "Line from the host program" \
  "Press any key to continue . . ." "Back in the batch file" "Press any key to continue . . ."
tm send-keys -t console x
wait_until "the menu again" shows "F10=Exit to DOS"
shows "Line from the host program" && fail "the menu draws its whole screen"

tm send-keys -t console Down Enter
wait_until "the pause after the editor" shows "Press any key to continue . . ."
wait_until "the alternate screen again after the editor" on_alternate_screen 1
tm send-keys -t console x
wait_until "the menu after the editor" shows "F10=Exit to DOS"
shows "EDITOR SCREEN" && fail "the editor's screen is repainted"
on_alternate_screen 1 || fail "the menu on the alternate screen"
# Only the editor itself left the alternate screen.
[ "$(screen_leaves)" = 1 ] || fail "the alternate screen was left $(screen_leaves) times"

tm send-keys -t console F10
wait_until "the end" shows "TQM-ENDED 0"
on_alternate_screen 0 || fail "the user's shell screen back at the end"
echo "PASS"
