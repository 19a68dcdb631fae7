#!/bin/bash
# A host program started from the menu, stopped with Ctrl-Z as a job of an
# interactive shell in a real terminal (tmux at 80x25): run directly while
# the menu waits, and handed over through tqsys.bat. Each time the shell
# tells of the stop on its own screen, not over "Now Loading" on the
# alternate screen; after fg the program takes the terminal again, reads
# its line and ends, and the menu comes back. Then `kill %1` of a session
# stopped during a direct run ends it: no process of the job is left
# stopped, and the shell's screen and modes are as before.
#
#   tmux_stop_program_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$(realpath "$1")
DIST=$(realpath "$2")
SESSION=stopprogram
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

job_gone() { [ -z "$(pgrep -P "$shell_pid")" ]; }

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" "$DIST/TQPASS.DAT" "$C/TQMENU/"
printf '#!/bin/sh\necho "Program waits for Enter"\nread answer\n' >"$C/WORK/WAITER"
chmod +x "$C/WORK/WAITER"
printf 'Direct\r\nC:\\WORK\\WAITER|\r\nHanded over\r\nC:\\WORK\\WAITER\r\n' >"$C/TQMENU/TQM.DAT"

start_shell "$WORK"
shell_pid=$(tm display -p -t "$SESSION" '#{pane_pid}')
type_line "stty -g >'$WORK/modes.before'"
wait_until "the modes written" test -s "$WORK/modes.before"
type_line "tqm"
wait_for "F10=Exit to DOS"

# Starts the entry the keys lead to, stops the job with Ctrl-Z while the
# program waits for its line, and checks the shell's screen.
start_and_stop() {
  local what=$1 before
  shift
  keys "$@"
  wait_for "Program waits for Enter"
  before=$(stops_told)
  keys C-z
  wait_until "the shell telling the job stopped ($what)" more_stops_than "$before"
  wait_until "the shell's prompt ($what)" at_prompt
  on_alternate_screen 0 || fail "the shell's own screen while stopped ($what)"
}

for entry in "Direct:Enter" "Handed over:Down Enter"; do
  what=${entry%%:*}
  # shellcheck disable=SC2086 # the keys are words
  start_and_stop "$what" ${entry#*:}
  type_line fg
  wait_until "the alternate screen again ($what)" on_alternate_screen 1
  keys Enter
  wait_for "F10=Exit to DOS"
done

start_and_stop "Direct, to be killed" Enter
type_line "kill %1"
wait_until "the job ended by kill" job_gone
wait_until "the prompt after kill" at_prompt
on_alternate_screen 0 || fail "the shell's own screen after kill"
type_line "stty -g >'$WORK/modes.after'"
wait_until "the modes written" test -s "$WORK/modes.after"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal's modes are the shell's again"
echo "PASS"
