#!/bin/bash
# Many terminals on one installation: 20 tmux windows each run tqm over the
# same C:, and in every round each highlights an entry of its own and all
# press Enter at the same moment. Each terminal runs only its own choice,
# every round, and its menu comes back; F10 ends them all and no session's
# hand-off folder is left.
#
#   tmux_sessions_end_to_end.sh <tqm> <dist folder>
set -u
TQM=$1
DIST=$2
SESSION=sessions
TERMINALS=20
ROUNDS=10
# shellcheck source=SCRIPTDIR/../support/tmux_helpers.sh
source "$(dirname "$0")/../support/tmux_helpers.sh"

make_installation
cp "$DIST/TQMENU.EXE" "$DIST/TQM.CFG" "$DIST/COLORS.INF" "$DIST/TQPASS.DAT" "$C/TQMENU/"
# Entry k (slot k, filled down the columns of six) starts MARK with k.
for ((k = 0; k < TERMINALS; k++)); do
  printf 'Entry %d\r\nC:\\WORK\\MARK %d\r\n' "$k" "$k" >>"$C/TQMENU/TQM.DAT"
done
# The program notes which terminal ran it (its window's name) and the choice.
cat >"$C/WORK/mark" <<SCRIPT
#!/bin/sh
echo "\$MARK_TERMINAL \$1" >>'$WORK/marks'
SCRIPT
chmod +x "$C/WORK/mark"
: >"$WORK/marks"

tm start-server \; set-option -s exit-empty off
for ((k = 0; k < TERMINALS; k++)); do
  tm new-session -d -s "t$k" -x 80 -y 25 \
    "env MARK_TERMINAL=$k TQ_DRIVES='C=$C' TQ_SOUND=off TERM=xterm-256color '$TQM'; echo TQM-ENDED \$?; sleep 60"
done
# The screen that fail and wait_for look at: the terminal waited for.
on() { SESSION=t$1; }
every_menu_shown() {
  for ((k = 0; k < TERMINALS; k++)); do
    on "$k"
    wait_for "TQ MENU Version 2.50"
    wait_for "Entry $((TERMINALS - 1))"
  done
}
marks() { wc -l <"$WORK/marks"; }
marks_reach() { [ "$(marks)" -ge "$1" ]; }

for ((round = 1; round <= ROUNDS; round++)); do
  every_menu_shown
  for ((k = 0; k < TERMINALS; k++)); do
    moves=()
    for ((i = 0; i < k / 6; i++)); do moves+=(Right); done
    for ((i = 0; i < k % 6; i++)); do moves+=(Down); done
    [ ${#moves[@]} -gt 0 ] && tm send-keys -t "t$k" "${moves[@]}"
  done
  sleep 0.3
  # One tmux command presses Enter in every terminal.
  enter=()
  for ((k = 0; k < TERMINALS; k++)); do enter+=(send-keys -t "t$k" Enter \;); done
  tm "${enter[@]}"
  wait_until "round $round's $((round * TERMINALS)) runs" marks_reach $((round * TERMINALS))
done
every_menu_shown

wrong=$(awk '$1 != $2' "$WORK/marks")
[ -z "$wrong" ] || fail "a terminal ran another's choice (terminal, choice): $wrong"
for ((k = 0; k < TERMINALS; k++)); do
  runs=$(awk -v k="$k" '$1 == k' "$WORK/marks" | wc -l)
  [ "$runs" = "$ROUNDS" ] || fail "terminal $k ran its choice $runs times, not $ROUNDS"
done
[ -e "$C/TQMENU/TQSYS.BAT" ] && fail "a session's tqsys.bat is in the installation folder"

for ((k = 0; k < TERMINALS; k++)); do tm send-keys -t "t$k" F10; done
for ((k = 0; k < TERMINALS; k++)); do
  on "$k"
  wait_for "TQM-ENDED 0"
done
no_session_folders || fail "a session's folder is left: $(ls "$XDG_RUNTIME_DIR")"
echo "PASS"
