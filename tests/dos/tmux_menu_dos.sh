#!/bin/bash
# DOS programs started from the menu in a real terminal (tmux at 80x25): a
# program that only writes lines writes them on the console between the
# menu's screens, and one that draws on the screen itself shows its video
# memory, reads a key (Ctrl-C is one) and comes back to the menu, its
# exit code (the key, not 0) said first on one line that waits for a key;
# a SIGTERM while it runs ends the session with the terminal in its normal
# modes. Every step waits for what the screen shows.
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
# Ctrl-C is the program's key: it ends it as any key does (its code 3 the
# exit code), and the menu comes back (a break would have ended the whole
# session).
tm send-keys -t "$SESSION" C-c
wait_until "the exit code's line" \
  stacked "DRAW.COM ended with status 3" "Press any key to continue"
tm send-keys -t "$SESSION" x
wait_for "TQ MENU Version 2.50"
wait_for "A DOS program drawing" absent

tm send-keys -t "$SESSION" Down Enter
wait_until "the program's lines, then the pause" \
  stacked "Hello from DOS" "Through a handle" "Press any key to continue"
tm send-keys -t "$SESSION" x
wait_for "TQ MENU Version 2.50"

tm send-keys -t "$SESSION" F10
wait_for "TQM-ENDED 0"

# A SIGTERM from outside while a DOS program has the screen ends the
# session and gives the terminal back in its normal modes.
restart_session -x 80 -y 25 \
  "env TQ_DRIVES='C=$C' TQ_SOUND=off TERM=xterm-256color '$TQM'; echo TQM-ENDED \$?; stty -a; sleep 60"
wait_for "Drawing"
tm send-keys -t "$SESSION" Enter
wait_for "A DOS program drawing"
# The engine's process among the session's own.
descendant() {
  local pid
  for pid in $(pgrep -P "$1"); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$2" ] && echo "$pid" && return
    descendant "$pid" "$2"
  done
}
ENGINE=$(descendant "$(tm display-message -p -t "$SESSION" '#{pane_pid}')" tqdos)
[ -n "$ENGINE" ] || fail "no tqdos under the session"
kill -TERM "$ENGINE"
wait_for "TQM-ENDED 143"
[ "$(tm display-message -p -t "$SESSION" '#{alternate_on}')" = 0 ] || fail "left on the alternate screen"
[ "$(tm display-message -p -t "$SESSION" '#{cursor_flag}')" = 1 ] || fail "the cursor left hidden"
stty_modes=$(screen | tr -s ' \n' ' ')
for mode in icanon echo isig; do
  grep -q -- " $mode " <<<" $stty_modes " || fail "the terminal left without $mode"
done
echo "PASS"
