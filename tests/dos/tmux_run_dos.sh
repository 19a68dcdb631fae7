#!/bin/bash
# DOS programs at the prompt of tqm --run in a real terminal (tmux at
# 80x25): one that only writes writes on the user's own screen, below the
# prompt's earlier lines, while it runs as after; one that draws takes the
# alternate screen for its run and gives the user's screen back. Every step
# waits for what the screen shows.
#
#   tmux_run_dos.sh <tqm> <DOS test programs folder>
set -u
TQM=$1
PROGRAMS=$2
SESSION=rundos
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_installation
cp "$PROGRAMS/KEYS.COM" "$PROGRAMS/DRAW.COM" "$C/WORK/"

start_shell "$C/WORK"
type_line "tqm --run COMMAND"
wait_for 'C:\WORK>'
type_text "ECHO context line"
keys Enter
wait_until "the echoed line, then the prompt" stacked "context line" "" 'C:\WORK>'

# KEYS shows each key read (scan code and character), until Escape.
type_text "KEYS"
keys Enter
keys a
wait_until "the program's line below the prompt's" stacked "context line" "" 'C:\WORK>KEYS' "1E61"
on_alternate_screen 0 || fail "a program that only writes took the alternate screen"
keys Escape
wait_until "the prompt after the program" stacked 'C:\WORK>KEYS' "1E61 011B" 'C:\WORK>'
shows "context line" || fail "the prompt's lines stay after the program"

type_text "DRAW"
keys Enter
wait_for "A DOS program drawing"
on_alternate_screen 1 || fail "the drawing program on the alternate screen"
shows "context line" && fail "the drawing program's screen shows the prompt's lines"
keys x
wait_until "the prompt after the drawing program" stacked 'C:\WORK>DRAW' "" 'C:\WORK>'
on_alternate_screen 0 || fail "the user's screen back after the drawing program"
shows "context line" || fail "the prompt's lines back after the drawing program"

type_text "EXIT"
keys Enter
wait_until "the shell's prompt" at_prompt

# A terminal that cannot show the screen: the refusal names the DOS program
# the user started, not the engine behind it.
type_line "TERM=dumb tqm --run DRAW"
wait_for "DRAW.COM: TERM=dumb cannot place the cursor"
shows "tqdos" && fail "the refusal names the engine"
wait_until "the shell's prompt" at_prompt
echo "PASS"
