#!/bin/bash
# tqm --run at a host shell in a real terminal (tmux at 80x25): the line
# runs as if typed at a DOS prompt in the user's own screen. What the
# interpreter and a host program print stays on the screen and in the
# scrollback, with the shell's prompt below it; PAUSE takes one key without
# echoing it; a full-screen program of ours takes the alternate screen only
# while it runs, and the user's screen comes back as it was; the terminal's
# modes are the shell's again at the end. Every step waits for what the
# screen shows.
#
#   tmux_run.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=run
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

on_alternate_screen() { [ "$(tm display -p -t "$SESSION" '#{alternate_on}')" = "$1" ]; }
# How often the terminal was told to take an alternate screen so far.
screen_entries() { grep -aoE $'\e\\[\\?(1049|47|1047)h' "$WORK/bytes" 2>/dev/null | wc -l; }
# Whether a line of the screen is exactly the text.
has_line() { grep -qxF -- "$1" <<<"$(screen)"; }
without_blank_tail() { sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

make_installation
cp "$DIST/READ.EXE" "$C/TQMENU/"
printf 'First line of the notes\r\nSecond line\r\n' >"$C/WORK/NOTES.TXT"
# printf gets its words as an argument vector: %s and \n are its own.
printf '@ECHO OFF\r\nprintf "%%s\\n" "Line from the host program"\r\nPAUSE\r\n' >"$C/WORK/REPORT.BAT"
printf '@ECHO OFF\r\nECHO Before the viewer\r\nREAD.EXE NOTES.TXT\r\nECHO After the viewer\r\n' \
  >"$C/WORK/VIEW.BAT"
for n in $(seq -w 1 30); do printf 'ECHO Row %s\r\n' "$n"; done >"$C/WORK/ROWS.BAT"

start_shell "$C/WORK"
tm pipe-pane -o -t "$SESSION" "cat >>'$WORK/bytes'"
type_line "stty -g >'$WORK/modes.before'; echo typed before tqm"
wait_until "the shell's own line" stacked "typed before tqm" "$PROMPT"

type_line "tqm --run 'ECHO hello'"
wait_until "hello, then the prompt" stacked "--run 'ECHO hello'" "hello" "$PROMPT"

type_line "tqm --run REPORT"
wait_until "the host program's line, then the pause" \
  stacked "--run REPORT" "Line from the host program" "Press any key to continue . . ."
tm send-keys -t "$SESSION" x
wait_until "the prompt after the key" \
  stacked "Line from the host program" "Press any key to continue . . ." "$PROMPT"
has_line "Press any key to continue . . ." || fail "the key is not echoed"
[ "$(screen_entries)" = 0 ] || fail "the console took an alternate screen"

before=$(screen | without_blank_tail)
type_line "tqm --run 'READ.EXE NOTES.TXT'"
wait_until "the viewer" shows "Lines 1-2 of 2"
on_alternate_screen 1 || fail "the viewer on the alternate screen"
tm send-keys -t "$SESSION" Escape
wait_until "the prompt after the viewer" stacked "--run 'READ.EXE NOTES.TXT'" "$PROMPT"
on_alternate_screen 0 || fail "the user's screen back after the viewer"
after=$(screen | without_blank_tail)
# The screen before ended in the bare prompt where the line was typed.
expected="${before%"$PROMPT"}$PROMPT tqm --run 'READ.EXE NOTES.TXT'"$'\n'"$PROMPT"
[ "$after" = "$expected" ] || fail "the screen as it was, with the line typed and a prompt:
$expected"

type_line "tqm --run VIEW"
wait_until "the viewer from a batch file" shows "Lines 1-2 of 2"
tm send-keys -t "$SESSION" Escape
wait_until "the batch file going on below its own line" \
  stacked "--run VIEW" "Before the viewer" "After the viewer" "$PROMPT"
shows "typed before tqm" || fail "the shell's lines stay"

type_line "tqm --run ROWS"
wait_until "the last row" stacked "Row 30" "$PROMPT"
tm capture-pane -p -S - -t "$SESSION" | grep -qxF "Row 01" || fail "the first row in the scrollback"

type_line "stty -g >'$WORK/modes.after'"
wait_until "the modes written" test -s "$WORK/modes.after"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal's modes are the shell's again"
echo "PASS"
