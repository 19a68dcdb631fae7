#!/bin/bash
# A failure is seen, in a real terminal: tmux at 80x25 runs tqm over a
# hand-made installation whose menu starts a program that ends with status 3
# one that does not exist and one ended by a signal. Each time the interpreter's line and its
# "Press any key" stay on the screen, with the menu kept away, until a key;
# a program that ends well goes back to the menu without a key.
#
#   tmux_failure_seen.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=failure
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" "$DIST/TQPASS.DAT" "$C/TQMENU/"
printf 'Fails\r\nC:\\WORK\\FAIL.SH\r\nMissing\r\nC:\\WORK\\NOSUCH.EXE\r\nGood\r\nC:\\WORK\\GOOD.SH\r\nKilled\r\nC:\\WORK\\KILLED.SH\r\n' \
  >"$C/TQMENU/TQM.DAT"
printf '#!/bin/sh\necho "Output of the failing program"\nexit 3\n' >"$C/WORK/FAIL.SH"
printf '#!/bin/sh\necho ran >>"%s/good-runs"\n' "$WORK" >"$C/WORK/GOOD.SH"
printf '#!/bin/sh\nkill -TERM $$\n' >"$C/WORK/KILLED.SH"
chmod +x "$C/WORK/FAIL.SH" "$C/WORK/GOOD.SH" "$C/WORK/KILLED.SH"

# The message and the key it waits for, still there a while later: the
# menu does not come back over them.
stays_until_a_key() {
  wait_until "$1" stacked "$1" "Press any key to continue . . ."
  sleep 0.5
  stacked "$1" "Press any key to continue . . ." || fail "the menu drew over '$1'"
  shows "F10=Exit to DOS" && fail "the menu back before the key"
  tm send-keys -t "$SESSION" x
  wait_until "the menu after the key" shows "F10=Exit to DOS"
}

start_tqm
wait_until "the menu" shows "F10=Exit to DOS"
tm send-keys -t "$SESSION" Enter
wait_until "the program's own output" shows "Output of the failing program"
stays_until_a_key "FAIL.SH ended with status 3"

tm send-keys -t "$SESSION" Down Enter
stays_until_a_key "Bad command or file name"

tm send-keys -t "$SESSION" Down Down Enter
wait_until "the good program's run" test -s "$WORK/good-runs"
wait_until "the menu after the good program" shows "F10=Exit to DOS"
shows "Press any key" && fail "a program that ends well asks for no key"

tm send-keys -t "$SESSION" Down Down Down Enter
stays_until_a_key "KILLED.SH ended by signal 15"

tm send-keys -t "$SESSION" F10
wait_until "the end" shows "TQM-ENDED 0"
echo "PASS"
