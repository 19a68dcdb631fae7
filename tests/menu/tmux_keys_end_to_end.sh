#!/bin/bash
# The menu's outside programs in a real terminal: tmux at 80x25 runs tqm over
# a hand-made installation with READ.EXE, TQMENU.DOC and TIMER.EXE. F2 shows
# the guide, the mouse wheel scrolls it three lines a notch as the terminal
# reports each turn, and Escape comes back to the menu; a protected entry asks its
# password, and three wrong answers run the countdown in the menu's box on
# the same screen, then the menu comes back with the entry not started. The
# typed answers never show. Every step waits for what the screen must show.
#
#   tmux_keys_end_to_end.sh <tqm> <dist folder> <make_password_file>
set -u
export LC_ALL=C.UTF-8
TQM=$1
DIST=$2
MAKE_PASSWORDS=$3
SESSION=e2e
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

# The two cells of the countdown's number: row 10, columns 39 and 40
# (characters, not bytes: the frame around them is UTF-8).
countdown_cells() {
  local row
  row=$(screen | sed -n '10p')
  printf '%s' "${row:38:2}"
}

make_installation
for f in TQMENU.EXE READ.EXE TIMER.EXE TQMENU.DOC TQM.CFG COLORS.INF; do
  cp "$DIST/$f" "$C/TQMENU/" || fail "no $f in $DIST"
done
"$MAKE_PASSWORDS" "$C/TQMENU/TQPASS.DAT" "" "Swordfish" "" "" || fail "make_password_file"
[ "$(stat -c %a "$C/TQMENU/TQPASS.DAT")" = 600 ] || fail "TQPASS.DAT is not for its owner only"
printf 'Locked away\r\nC:\\WORK\\HELLO.BAT;\r\n' >"$C/TQMENU/TQM.DAT"
printf '@ECHO OFF\r\nECHO Hello from the batch file\r\nPAUSE\r\n' >"$C/WORK/HELLO.BAT"

TQM_STDERR=$WORK/stderr
start_tqm

wait_for "TQ MENU Version 2.50"
wait_for "Locked away"

# F2: the guide in READ.EXE, then Escape back to the menu.
tm send-keys -t e2e F2
wait_for "User's Guide"
wait_for "TQMENU.DOC"
wait_for "Locked away" absent
wait_for "Lines 1-23 of"
# The wheel as the terminal reports it (SGR, which the programs ask for):
# one notch down, two down in one go, one up.
wheel_down=$'\e[<65;40;12M'
wheel_up=$'\e[<64;40;12M'
tm send-keys -t e2e -l "$wheel_down"
wait_for "Lines 4-26 of"
tm send-keys -t e2e -l "$wheel_down$wheel_down"
wait_for "Lines 10-32 of"
tm send-keys -t e2e -l "$wheel_up"
wait_for "Lines 7-29 of"
wait_for "User's Guide" absent
tm send-keys -t e2e Escape
wait_for "Locked away"
wait_for "User's Guide" absent

# The protected entry: three wrong answers.
tm send-keys -t e2e Enter
wait_for "Enter your password:"
tm send-keys -t e2e -l "swordfis"
wait_for "********"
screen | grep -qi "swordfis" && fail "the typed answer shows in the clear"
tm send-keys -t e2e Enter
wait_for "Wrong, guess again"
tm send-keys -t e2e x
wait_for "Wrong, guess again" absent
tm send-keys -t e2e -l "Swordfish!"
wait_for "**********"
tm send-keys -t e2e Enter
wait_for "One more try..."
tm send-keys -t e2e x
wait_for "One more try..." absent
tm send-keys -t e2e -l "sword fish"
wait_for "***** ****"
tm send-keys -t e2e Enter
wait_for "You failed three times!"
tm send-keys -t e2e x

# The countdown runs in the box that the menu drew, with the menu around it.
wait_for "SECONDS TILL DETONATION"
seen_counting=""
for _ in $(seq 1 300); do
  cells=$(countdown_cells)
  if [[ "$cells" =~ ^\ [1-8]$ ]]; then
    screen | grep -qF "SECONDS TILL DETONATION" || fail "the countdown without its box"
    screen | grep -qF "F1=Run SETUP" || fail "the countdown on another screen"
    seen_counting=$cells
    break
  fi
  sleep 0.05
done
[ -n "$seen_counting" ] || fail "no countdown number in the box (row 10: '$(countdown_cells)')"
wait_for "BANG!" "" 20
wait_for "Will you quit guessing"
wait_for "the passwords now?"
[ "$(countdown_cells)" = " 0" ] || fail "the countdown did not end at 0: '$(countdown_cells)'"
tm send-keys -t e2e x
wait_for "SECONDS TILL DETONATION" absent
wait_for "TQ MENU Version 2.50"
[ -e "$C/TQMENU/TQSYS.BAT" ] && fail "the protected entry was started"

tm send-keys -t e2e F10
wait_for "TQM-ENDED 0"
grep -qiE "swordfis|sword fish" "$WORK/stderr" && fail "an answer reached standard error"
grep -rqiE "swordfis|sword fish" "$C" && fail "an answer was written to a file"
echo "PASS (the countdown seen at '$seen_counting')"
