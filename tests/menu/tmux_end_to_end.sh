#!/bin/bash
# The menu system in a real terminal: tmux at 80x25 runs tqm over a hand-made
# installation. The menu is drawn, Enter writes tqsys.bat and the batch file
# runs and comes back to the menu, a submenu opens and Escape leaves it, F10
# ends at the prompt. Every step waits for what the screen must show.
#
#   tmux_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
WORK=$(mktemp -d)
SOCKET=tq-e2e-$$
tm() { tmux -L "$SOCKET" "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $1"
  echo "--- screen ---"
  tm capture-pane -p -t e2e 2>/dev/null
  exit 1
}

# Waits up to 10 s for the screen to show (or, with "!", not to show) a text.
wait_for() {
  local want=$1 absent=${2:-}
  for _ in $(seq 1 200); do
    local screen
    screen=$(tm capture-pane -p -t e2e 2>/dev/null)
    if [ -z "$absent" ]; then
      grep -qF -- "$want" <<<"$screen" && return 0
    else
      grep -qF -- "$want" <<<"$screen" || return 0
    fi
    sleep 0.05
  done
  fail "waited for ${absent:+no }'$want'"
}

C=$WORK/C
mkdir -p "$C/TQMENU" "$C/WORK"
cp "$DIST/TQMENU.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" "$DIST/TQPASS.DAT" "$C/TQMENU/"
printf 'ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n' >"$C/TQM.BAT"
printf 'Hello\r\nC:\\WORK\\HELLO.BAT\r\nGames\r\n*\r\n' >"$C/TQMENU/TQM.DAT"
printf 'Inside the games\r\nC:\\WORK\\HELLO.BAT\r\n' >"$C/TQMENU/MENU1.DAT"
printf '@ECHO OFF\r\nECHO Hello from the batch file\r\nPAUSE\r\n' >"$C/WORK/HELLO.BAT"

tm new-session -d -s e2e -x 80 -y 25 \
  "env TQ_DRIVES='C=$C' TQ_SOUND=off TERM=xterm-256color '$TQM'; echo TQM-ENDED \$?; sleep 60"

wait_for "TQ MENU Version 2.50"
wait_for "F10=Exit to DOS"
wait_for "Hello"

tm send-keys -t e2e Enter
wait_for "Hello from the batch file"
wait_for "Press any key to continue"
expected=$(printf ' ECHO OFF     \r\nC:\r\ncd\\WORK\r\ncall C:\\WORK\\HELLO.BAT\r\nC:\r\ncd\\\r\ntqm\r\n' | od -c)
[ "$(od -c <"$C/TQMENU/TQSYS.BAT")" = "$expected" ] || fail "tqsys.bat: $(od -c <"$C/TQMENU/TQSYS.BAT")"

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
[ "$(od -c <"$C/TQMENU/TQSYS.BAT")" = "$(printf '\r\n' | od -c)" ] || fail "the exit's tqsys.bat"
echo "PASS"
