#!/bin/bash
# The menu stopped and continued as a job of an interactive shell in a real
# terminal (tmux at 80x25): the whole job stopped from outside, the menu
# alone and tqm alone. Each time the shell reports the job stopped with its
# own screen back, and after fg the menu is drawn again and takes keys;
# setup the same, and the browser that setup started from the menu (four
# programs deep). The terminal's modes are the shell's again at the end.
#
#   tmux_stop_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$(realpath "$1")
DIST=$(realpath "$2")
SESSION=stop
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"


# Sends SIGTSTP to the process (or, with a minus, the process group) given;
# then the shell must tell of the stop with its prompt and screen back, and
# after fg the program's screen must come back, showing `screen_text`.
stop_and_go_on() {
  local target=$1 what=$2 screen_text=$3 before
  before=$(stops_told)
  kill -TSTP -- "$target"
  wait_until "the shell telling the job stopped ($what)" more_stops_than "$before"
  wait_until "the shell's prompt ($what)" at_prompt
  on_alternate_screen 0 || fail "the shell's own screen while stopped ($what)"
  type_line fg
  wait_for "$screen_text"
  wait_until "the alternate screen again ($what)" on_alternate_screen 1
}

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/SETUP.EXE" "$DIST/BROWSE.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" \
  "$DIST/TQPASS.DAT" "$C/TQMENU/"
printf 'Hello\r\nC:\\WORK\\HELLO.BAT\r\n' >"$C/TQMENU/TQM.DAT"

start_shell "$WORK"
type_line "stty -g >'$WORK/modes.before'"
wait_until "the modes written" test -s "$WORK/modes.before"
type_line "tqm"
wait_for "F10=Exit to DOS"
shell_pid=$(tm display -p -t "$SESSION" '#{pane_pid}')
tqm_pid=$(pgrep -P "$shell_pid")
menu_pid=$(pgrep -P "$tqm_pid")
[ -n "$tqm_pid" ] && [ -n "$menu_pid" ] || fail "tqm and the menu running"

for target in "-$tqm_pid" "-$tqm_pid" "-$tqm_pid" "-$tqm_pid" "$menu_pid" "$tqm_pid" "-$tqm_pid"; do
  stop_and_go_on "$target" "SIGTSTP to $target" "F10=Exit to DOS"
  # Keys reach the menu, in its own modes: a letter starts the speed search.
  keys h
  wait_for "Speed Search"
  keys Escape
  wait_for "Speed Search" absent
done

# tqm -> the menu -> setup (the menu's F1) -> the browser (F1 in a path field).
open_setup
open_main_entry_form
wait_for "F1=Pop-Up dir"
keys F1
wait_for "F10=End search"
stop_and_go_on "-$tqm_pid" "the browser over setup" "F10=End search"
keys F10
wait_for "F10=End search" absent
wait_for "F1=Pop-Up dir"
keys Escape
wait_for "Press F10 to quit"
keys F10
wait_for "F10=Exit to DOS"
keys F10
wait_until "the prompt after the menu" at_prompt

type_line "tqm --setup"
wait_for "Install to hard drive"
tqm_pid=$(pgrep -P "$shell_pid")
stop_and_go_on "-$tqm_pid" "setup" "Install to hard drive"
keys F10
wait_until "the prompt after setup" at_prompt

type_line "stty -g >'$WORK/modes.after'"
wait_until "the modes written" test -s "$WORK/modes.after"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal's modes are the shell's again"
echo "PASS"
