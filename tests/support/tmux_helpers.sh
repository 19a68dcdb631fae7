# shellcheck shell=bash
# The rig of the scripts that run tqm in a real terminal: a tmux server of
# their own, a work folder, both gone when the script ends, a hand-made C:
# drive and waiting for what the screen shows. A script sets TQM (the tqm to
# run) and SESSION (its tmux session's name), then sources this file.
#
# Gives WORK, C (the drive's folder, after make_installation), tm (tmux on the
# script's own server), screen, on_alternate_screen, stops_told,
# more_stops_than, solid_as_block, shows, stacked, fail, wait_until, wait_for,
# make_installation, make_menu_installation, start_tqm, restart_session,
# keys and type_text for the programs, and for typing at a host shell
# start_shell, type_line and at_prompt.

# The screens are checked in UTF-8, whatever the machine's own locale.
export LC_ALL=C.UTF-8
WORK=$(mktemp -d)
SOCKET=tq-$SESSION-$$
tm() { tmux -L "$SOCKET" "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
# The programs keep short-name tables and read a drive map under these; a
# test's own stay in its work folder, away from the user's.
export XDG_STATE_HOME="$WORK/state" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
# Each tqm session keeps its hand-off files in a folder of its own under
# this one, for as long as it runs.
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The path of a hand-off file (TQSYS.BAT) of the one session running now.
session_file() {
  local folders=("$XDG_RUNTIME_DIR"/tqmenu.*)
  [ "${#folders[@]}" = 1 ] || fail "${#folders[@]} session folders: ${folders[*]}"
  echo "${folders[0]}/$1"
}
# Whether no session has left its folder.
no_session_folders() { [ -z "$(ls -A "$XDG_RUNTIME_DIR")" ]; }

screen() { tm capture-pane -p -t "$SESSION" 2>/dev/null; }
on_alternate_screen() { [ "$(tm display -p -t "$SESSION" '#{alternate_on}')" = "$1" ]; }
# How many times the shell has said so far that a job stopped.
stops_told() { tm capture-pane -p -S - -t "$SESSION" | grep -c 'Stopped'; }
more_stops_than() { [ "$(stops_told)" -gt "$1" ]; }
# A screen's text with every blank as a full block: the terminal may show a
# solid cell either way (a block in its colour or a blank on it).
solid_as_block() { sed 's/ /█/g'; }
shows() { grep -qF -- "$1" <<<"$(screen)"; }

fail() {
  echo "FAIL: $1"
  echo "--- screen ---"
  screen
  exit 1
}

# Polls `rounds` times, 50 ms apart, for a condition (a shell command) to
# hold; fails with "waited for <what>" when it never does.
poll_until() {
  local rounds=$1 what=$2
  shift 2
  for _ in $(seq 1 "$rounds"); do
    "$@" && return 0
    sleep 0.05
  done
  fail "waited for $what"
}

# Waits up to 30 s for a condition (a shell command) to hold: long enough for
# a machine busy with a parallel test run, and no longer for a passing test.
#   wait_until <what> <command...>
wait_until() {
  local what=$1
  shift
  poll_until 600 "$what" "$@"
}

# Waits up to `seconds` (30 unless given) for the screen to show (or, with
# "absent", not to show) a text.
#   wait_for <text> [absent] [seconds]
wait_for() {
  local want=$1 absent=${2:-} seconds=${3:-30}
  local rounds=$((seconds * 20))
  if [ "$absent" != absent ]; then
    poll_until "$rounds" "'$want'" shows "$want"
  else
    poll_until "$rounds" "no '$want'" not_shows "$want"
  fi
}
not_shows() { ! shows "$1"; }

# Ends the script's session, if there is one, and starts it again with the
# new-session options given, on the same server. The server is kept between
# the two: by default it ends with its last session, and the new session
# could reach it on its way out ("server exited unexpectedly").
#   restart_session <new-session options...>
restart_session() {
  tm start-server \; set-option -s exit-empty off
  tm kill-session -t "$SESSION" 2>/dev/null
  tm new-session -d -s "$SESSION" "$@"
  tm set-option -s exit-empty on
}

# Whether the texts are on consecutive lines of the screen, in their order.
#   stacked <text> <text>...
stacked() {
  local -a rows
  mapfile -t rows <<<"$(screen)"
  local start k
  for ((start = 0; start + $# <= ${#rows[@]}; start++)); do
    k=0
    for text in "$@"; do
      [[ ${rows[start + k]} == *"$text"* ]] || break
      k=$((k + 1))
    done
    [ "$k" -eq $# ] && return 0
  done
  return 1
}

# C: in $WORK/C with its TQMENU and WORK folders and the TQM.BAT that starts
# the menu; the script copies the programs and writes the menus.
make_installation() {
  C=$WORK/C
  mkdir -p "$C/TQMENU" "$C/WORK"
  printf 'ECHO OFF\r\nC:\r\nCD\\TQMENU\r\ntqmenu.exe\r\ntqsys.bat\r\n' >"$C/TQM.BAT"
}

# make_installation with the menu and setup programs from the dist folder
# given and a main menu of three entries, Hello, Games (a submenu, its file
# MENU1.DAT) and Other, each running C:\WORK\HELLO.BAT.
#   make_menu_installation <dist folder>
make_menu_installation() {
  make_installation
  cp "$1/TQMENU.EXE" "$1/SETUP.EXE" "$1/TQM.CFG" "$1/COLORS.INF" "$1/TQPASS.DAT" "$C/TQMENU/"
  printf 'Hello\r\nC:\\WORK\\HELLO.BAT\r\nGames\r\n*\r\nOther\r\nC:\\WORK\\HELLO.BAT\r\n' \
    >"$C/TQMENU/TQM.DAT"
  printf 'Inside the games\r\nC:\\WORK\\HELLO.BAT\r\n' >"$C/TQMENU/MENU1.DAT"
  printf '@ECHO OFF\r\nECHO Hello\r\n' >"$C/WORK/HELLO.BAT"
}

# Keys for the session, as tmux names them.
keys() { tm send-keys -t "$SESSION" "$@"; }
# Text typed in pieces that the keyboard's buffer of 15 keys can hold, each
# waited for on the screen.
type_text() {
  local t=$1 typed=""
  while [ -n "$t" ]; do
    tm send-keys -t "$SESSION" -l "${t:0:8}"
    typed+=${t:0:8}
    t=${t:8}
    wait_for "$typed"
  done
}

# Setup from the menu's F1, on its main screen.
open_setup() {
  keys F1
  wait_for "TQ MENU SETUP V 2.50"
  wait_for "Press F10 to quit"
}
# From setup's main screen, the form of a new main-menu entry.
open_main_entry_form() {
  keys Down Enter
  wait_for "Add to Main or Sub menu (M/S): "
  keys m
  wait_for "Enter path for new program: "
}
# From setup's main screen, its bar on the choice before "Remove programs"
# (Down) or on it (no key): the main menu's first entry removed.
remove_first_main_entry() {
  keys "$@" Enter
  wait_for "Remove from Main or Submenu (M/S): "
  keys m
  wait_for "Other"
  keys Enter
  wait_for "Remove selected program (Y/N): "
  keys y
}

# Starts tqm over C: in an 80x25 session; the session stays after it ends,
# with "TQM-ENDED <exit status>" on its screen. tqm's standard error goes to
# the file TQM_STDERR names when the script sets it, else to the screen.
start_tqm() {
  local redirect=""
  [ -n "${TQM_STDERR:-}" ] && redirect=" 2>'$TQM_STDERR'"
  tm new-session -d -s "$SESSION" -x 80 -y 25 \
    "env TQ_DRIVES='C=$C' TQ_SOUND=off TERM=xterm-256color '$TQM'$redirect; echo TQM-ENDED \$?; sleep 60"
}

# The prompt of the shell that start_shell starts.
PROMPT='tq$'

# Starts a plain bash over C: in an 80x25 session, standing in the folder
# given, with the prompt "tq$ ", tqm's settings in its environment and the
# script's tqm on its PATH.
#   start_shell <folder>
start_shell() {
  mkdir -p "$WORK/bin"
  ln -sf "$TQM" "$WORK/bin/tqm"
  tm new-session -d -s "$SESSION" -x 80 -y 25 -c "$1" \
    "env -i HOME='$WORK' PATH='$WORK/bin':/usr/bin:/bin TERM=xterm-256color TQ_DRIVES='C=$C' \
TQ_SOUND=off XDG_RUNTIME_DIR='$XDG_RUNTIME_DIR' HISTFILE= PS1='$PROMPT ' bash --norc --noprofile"
  wait_until "the shell's prompt" at_prompt
}

# Types a line at the shell and presses Enter.
type_line() {
  tm send-keys -t "$SESSION" -l "$1"
  tm send-keys -t "$SESSION" Enter
}

# Whether the last line the screen shows is the shell's bare prompt.
at_prompt() { [ "$(screen | sed '/^$/d' | tail -n 1)" = "$PROMPT" ]; }
