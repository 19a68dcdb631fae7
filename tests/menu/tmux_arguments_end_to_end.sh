#!/bin/bash
# Commands with arguments in a real terminal: tmux at 80x25 runs tqm over a
# hand-made installation whose entries start a host program with options
# holding blanks and a DOS path. The program gets every word whole, in its
# own folder, through tqsys.bat and in a direct run alike.
#
#   tmux_arguments_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=arguments
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" "$DIST/TQPASS.DAT" "$C/TQMENU/"
printf 'Handed off\r\nC:\\WORK\\SHOW one two C:\\NOTES.TXT three four five\r\n' >"$C/TQMENU/TQM.DAT"
printf 'Run directly\r\nC:\\WORK\\SHOW -d 10 C:\\X\\Y.BAT|\r\n' >>"$C/TQMENU/TQM.DAT"
# A host program that notes its folder and its arguments, one a line.
cat >"$C/WORK/show" <<SCRIPT
#!/bin/sh
{ pwd; printf '%s\n' "\$@"; } >'$WORK/args'
SCRIPT
chmod +x "$C/WORK/show"

start_tqm
wait_for "TQ MENU Version 2.50"
wait_for "Run directly"

# The first entry: through tqsys.bat, then the menu again.
tm send-keys -t "$SESSION" Enter
wait_until "the handed-off program's arguments" test -s "$WORK/args"
wait_for "Run directly"
want=$(printf '%s\n' "$C/WORK" one two 'C:\NOTES.TXT' three four five)
[ "$(cat "$WORK/args")" = "$want" ] || fail "handed off: $(cat "$WORK/args")"
rm "$WORK/args"

# The second entry: run by the menu itself, which stays.
tm send-keys -t "$SESSION" Down Enter
wait_until "the direct run's arguments" test -s "$WORK/args"
wait_for "Run directly"
want=$(printf '%s\n' "$C/WORK" -d 10 'C:\X\Y.BAT')
[ "$(cat "$WORK/args")" = "$want" ] || fail "run directly: $(cat "$WORK/args")"

tm send-keys -t "$SESSION" F10
wait_for "TQM-ENDED 0"
echo "PASS"
