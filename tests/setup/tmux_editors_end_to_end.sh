#!/bin/bash
# Setup's editors in a real terminal: tmux at 80x25 runs tqm over a hand-made
# installation; the menu's F1 starts SETUP.EXE, which changes one colour (the
# main menu's texture 1), sets the exit password and turns the menu's
# direction to left to right, each saved. F10 comes back to the menu, which
# draws the new texture and direction at once and asks the new password at
# its own F10.
#
#   tmux_editors_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=editors
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/SETUP.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" "$DIST/TQPASS.DAT" \
  "$C/TQMENU/"
printf 'Hello\r\nC:\\WORK\\HELLO.BAT\r\nGames\r\nC:\\WORK\\HELLO.BAT\r\n' >"$C/TQMENU/TQM.DAT"
keys() { tm send-keys -t "$SESSION" "$@"; }
# The byte at an offset of a file, in hex.
byte_at() { od -An -tx1 -j "$2" -N 1 "$1" | tr -d ' '; }

start_tqm
wait_for "TQ MENU Version 2.50"
stacked "Hello" "" "Games" || fail "top to bottom at first"
keys F1
wait_for "TQ MENU SETUP V 2.50"

# Colours: the main menu's texture 1 steps from the full block to the light
# shade; saved.
keys Down Down Down Enter
wait_for "Edit Main or Submenu colors (M/S): "
keys m
wait_for "Select Colors"
keys Down Down Enter Down Down Down Down Down Down Down Down Down Enter
wait_for "Are you sure you want to save the new colors (Y/N): "
keys y
wait_for "Are you sure you want to save the new colors (Y/N): " absent
[ "$(byte_at "$C/TQMENU/COLORS.INF" 9)" = b0 ] || fail "colors.inf: $(od -tx1 "$C/TQMENU/COLORS.INF")"
keys Escape
wait_for "TQ MENU SETUP V 2.50"

# Passwords: the exit password, saved.
keys Down Enter
wait_for "Change exit to DOS password"
keys Enter
wait_for "Enter your new password:"
tm send-keys -t "$SESSION" -l "Bye Now"
wait_for "*** ***"
keys Enter
wait_for "Change exit to DOS password"
keys Down Down Down Down Enter
changed() { ! cmp -s "$DIST/TQPASS.DAT" "$C/TQMENU/TQPASS.DAT"; }
wait_until "the new tqpass.dat" changed
[ "$(stat -c %s "$C/TQMENU/TQPASS.DAT")" = 284 ] || fail "tqpass.dat's size"
grep -q "Bye Now" "$C/TQMENU/TQPASS.DAT" && fail "the password in the clear"
keys Escape
wait_for "TQ MENU SETUP V 2.50"

# Settings: the menu direction, written at once.
keys Down Down Enter
wait_for "Menu direction (top to bottom)"
keys Down Down Down Down Enter
wait_for "Menu direction (left to right)"
[ "$(byte_at "$C/TQMENU/TQM.CFG" 48)" = 01 ] || fail "tqm.cfg: $(od -tx1 "$C/TQMENU/TQM.CFG")"
keys F10

# The menu at once: both entries on one row, the light shade in every other
# column of the background, and the new exit password asked.
wait_for "TQ MENU Version 2.50"
shows "Hello            Games" || fail "left to right"
[ "$(screen | head -n 1 | solid_as_block)" = "$(printf '█░%.0s' $(seq 40))" ] ||
  fail "the background's first row"
keys F10
wait_for "Enter your password:"
tm send-keys -t "$SESSION" -l "bye now"
keys Enter
wait_for "TQM-ENDED 0"
echo "PASS"
