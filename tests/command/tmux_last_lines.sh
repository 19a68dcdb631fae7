#!/bin/bash
# What the last programs said stays readable on the user's own screen once
# tqm has ended: a real terminal (tmux at 80x25), an interactive shell, tqm
# over a session folder that is read-only. The menu cannot write
# tqsys.bat: it tells so in a box and stays; F10 cannot write the exit's
# either, and says so on its standard error as it ends; the loader batch
# then finds no tqsys.bat and the interpreter says so. Both lines follow the typed
# command on the shell's screen, in order and once each. An ordinary exit
# leaves nothing of the session's own output behind.
#
#   tmux_last_lines.sh <tqm> <dist folder>
set -u
TQM=$(realpath "$1")
DIST=$(realpath "$2")
SESSION=lastlines
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"
# The work folder goes also when the script ends with C: read-only.
trap 'chmod -R u+w "$WORK"; cleanup' EXIT

on_alternate_screen() { [ "$(tm display -p -t "$SESSION" '#{alternate_on}')" = "$1" ]; }
# How many lines of the whole scrollback are exactly the text.
times_shown() { tm capture-pane -p -S - -t "$SESSION" | grep -cxF -- "$1"; }

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" "$DIST/TQPASS.DAT" "$C/TQMENU/"
printf 'Hello\r\nC:\\WORK\\HELLO.BAT\r\n' >"$C/TQMENU/TQM.DAT"
printf '@ECHO OFF\r\nECHO Hello\r\n' >"$C/WORK/HELLO.BAT"

start_shell "$WORK"
type_line "echo exit first"
wait_until "the first line" stacked "exit first" "$PROMPT"
type_line "tqm"
wait_for "F10=Exit to DOS"
tm send-keys -t "$SESSION" F10
wait_until "the prompt after an ordinary exit" stacked "$PROMPT tqm" "$PROMPT"

type_line "tqm"
wait_for "F10=Exit to DOS"
chmod a-w "$(dirname "$(session_file TQSYS.BAT)")"
tm send-keys -t "$SESSION" Enter
# The menu tells it and stays; F10 leaves without its batch as well.
wait_for "Cannot open bat file."
tm send-keys -t "$SESSION" x
wait_for "Cannot open bat file." absent
wait_for "F10=Exit to DOS"
tm send-keys -t "$SESSION" F10
wait_until "the prompt after the failed hand-over" at_prompt
on_alternate_screen 0 || fail "the user's screen back"
stacked "$PROMPT tqm" "Cannot open bat file." "Bad command or file name" "$PROMPT" ||
  fail "the last lines of the session below the command, then the prompt"
[ "$(times_shown "Cannot open bat file.")" = 1 ] || fail "the menu's line once"
[ "$(times_shown "Bad command or file name")" = 1 ] || fail "the interpreter's line once"
echo "PASS"
