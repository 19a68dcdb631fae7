#!/bin/bash
# The menu system in a real terminal: tmux at 80x25 runs tqm over a hand-made
# installation. The menu is drawn, Enter writes tqsys.bat (in the session's
# own folder) and the batch file runs and comes back to the menu, a submenu
# opens and Escape leaves it, F10 ends at the prompt and the session's
# folder is gone. Every step waits for what the screen must show.
#
#   tmux_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=e2e
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" "$DIST/TQPASS.DAT" "$C/TQMENU/"
printf 'Hello\r\nC:\\WORK\\HELLO.BAT\r\nGames\r\n*\r\n' >"$C/TQMENU/TQM.DAT"
printf 'Inside the games\r\nC:\\WORK\\HELLO.BAT\r\n' >"$C/TQMENU/MENU1.DAT"
printf '@ECHO OFF\r\nECHO Hello from the batch file\r\nPAUSE\r\n' >"$C/WORK/HELLO.BAT"

start_tqm

wait_for "TQ MENU Version 2.50"
wait_for "F10=Exit to DOS"
wait_for "Hello"

tm send-keys -t e2e Enter
wait_for "Hello from the batch file"
wait_for "Press any key to continue"
expected=$(printf ' ECHO OFF     \r\nC:\r\ncd\\WORK\r\ncall C:\\WORK\\HELLO.BAT\r\nC:\r\ncd\\\r\ntqm\r\n' | od -c)
tqsys=$(session_file TQSYS.BAT)
[ "$(od -c <"$tqsys")" = "$expected" ] || fail "tqsys.bat: $(od -c <"$tqsys")"
[ -e "$C/TQMENU/TQSYS.BAT" ] && fail "the session's tqsys.bat is in the installation folder"

tm send-keys -t e2e x
wait_for "TQ MENU Version 2.50"
wait_for "Hello from the batch file" absent

tm send-keys -t e2e Down Enter
wait_for "Inside the games"
tm send-keys -t e2e Escape
wait_for "Inside the games" absent
wait_for "Games"

tm send-keys -t e2e F10
wait_for "TQM-ENDED 0"
no_session_folders || fail "the session's folder is left: $(ls -R "$XDG_RUNTIME_DIR")"
echo "PASS"
