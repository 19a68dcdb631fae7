#!/bin/bash
# The installation in a real terminal, as a new user: tmux at 80x25, an
# empty C: folder, tqm --setup with the defaults, the joke and a search of
# drive D:; then tqm shows the menu that the search made. The copies are
# compared byte for byte with the distribution.
#
#   tmux_install_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$(realpath "$1")
DIST=$(realpath "$2")
SESSION=install
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

C=$WORK/C
D=$WORK/D
mkdir -p "$C" "$D/wp51" "$D/usr/bin"
# Two programs for the search to find: one of the DOS table, one of the
# host's terminal programs.
printf '#!/bin/sh\necho Word Perfect\n' >"$D/wp51/wp.exe"
printf '#!/bin/sh\necho htop\n' >"$D/usr/bin/htop"
chmod +x "$D/wp51/wp.exe" "$D/usr/bin/htop"

# The whole distribution, as the build makes it: a file missing is a
# broken build, not a case of this test (the installation's own tests
# cover a missing source file).
REQUIRED="TQMENU.EXE SETUP.EXE TQMENU.DOC READ.EXE BROWSE.EXE TQM.CFG COLORS.INF TQPASS.DAT README.BAT
  TIMER.EXE"
for f in $REQUIRED; do
  [ -e "$DIST/$f" ] || { echo "FAIL: the distribution in $DIST has no $f"; exit 1; }
done

keys() { tm send-keys -t "$SESSION" "$@"; }
# Runs tqm with its arguments in a fresh 80x25 session that stays after it
# ends, with "TQM-ENDED <exit status>" on its screen.
run_tqm() {
  restart_session -x 80 -y 25 \
    "env TQ_DRIVES='C=$C;D=$D' TQ_SOUND=off TQ_MOUSE=off TERM=xterm-256color '$TQM' $*; echo TQM-ENDED \$?; sleep 60"
}

run_tqm --setup
wait_for "TQ MENU SETUP V 2.50"
wait_for "Install to hard drive"
keys Enter
wait_for "Enter path for TQ MENU"
wait_for "Default:  C:\\TQMENU"
keys Enter
wait_for "Would you like to continue (Y/N): "
keys y
wait_for "Would you like to play a joke if anyone tries to guess password (Y/N): " "" 60
keys y
wait_for "You can see the joke if you fail the password 3 times" "" 60
keys x
wait_for "Would you like to have setup search for programs (Y/N): "
keys y
wait_for "Select a drive to scan for programs: "
keys d Enter
wait_for "Would you like to search on another drive (Y/N): "
keys n
wait_for "Installation complete, type \"TQM\" to run."
keys x
wait_for "Press F10 to quit"
keys F10
wait_for "TQM-ENDED 0"

# The copies, byte for byte (the timer program with the joke).
for f in $REQUIRED; do
  cmp -s "$DIST/$f" "$C/TQMENU/$f" || fail "$f is not the distribution's"
done
[ -x "$C/TQMENU/TQMENU.EXE" ] || fail "TQMENU.EXE cannot be run"
[ "$(stat -c %a "$C/TQMENU/TQPASS.DAT")" = 600 ] || fail "TQPASS.DAT is not the owner's alone"
bytes() { od -c <"$1"; }
want=$(printf 'ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n' | od -c)
[ "$(bytes "$C/TQM.BAT")" = "$want" ] || fail "TQM.BAT: $(bytes "$C/TQM.BAT")"
want=$(printf 'Word Perfect\r\nD:\\wp51\\wp.exe\r\nhtop\r\nD:\\usr\\bin\\htop\r\n' | od -c)
[ "$(bytes "$C/TQMENU/TQM.DAT")" = "$want" ] || fail "TQM.DAT: $(bytes "$C/TQMENU/TQM.DAT")"

# README.BAT, typed in the installation directory, shows the user's guide.
restart_session -x 80 -y 25 -c "$C/TQMENU" \
  "env TQ_DRIVES='C=$C;D=$D' TQ_SOUND=off TERM=xterm-256color '$TQM' --run README; echo TQM-ENDED \$?; sleep 60"
wait_for "User's Guide"
wait_for "Esc F10 Leave"
keys Escape
wait_for "TQM-ENDED 0"

# tqm now runs the installation: the menu the search made.
run_tqm
wait_for "TQ MENU Version 2.50"
wait_for "Word Perfect"
wait_for "htop"
keys F10
wait_for "TQM-ENDED 0"
echo "PASS"
