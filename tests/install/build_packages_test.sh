#!/usr/bin/env bash
# scripts/build-packages against stand-ins for dpkg-query, apt-get, sudo and
# id: silent when all is there, installs only what is missing (through sudo
# when not root, again after apt-get update when the first try fails), and
# its list is the one the README shows.
set -euo pipefail
source=$1
script=$source/scripts/build-packages
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
stubs=$root/bin
mkdir -p "$stubs"
fail=0
check() { if ! eval "$1"; then echo "FAILED: $1"; fail=1; fi; }

# The stand-ins: dpkg-query answers from $root/installed ("name status"
# lines), the others write what they were asked into $root/log.
cat >"$stubs/dpkg-query" <<'EOF'
#!/bin/bash
shift 2  # -W -f=...
for p in "$@"; do grep -E "^$(printf '%s' "$p" | sed 's/[+.]/\\&/g') " "$ROOT/installed" || true; done
EOF
cat >"$stubs/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $*" >>"$ROOT/log"
[ "$1" = update ] && { : >"$ROOT/updated"; exit 0; }
[ -e "$ROOT/updated" ] || [ ! -e "$ROOT/no-lists" ]
EOF
cat >"$stubs/sudo" <<'EOF'
#!/bin/bash
echo "sudo" >>"$ROOT/log"
exec "$@"
EOF
cat >"$stubs/id" <<'EOF'
#!/bin/bash
echo "$UID_IS"
EOF
chmod +x "$stubs"/*

all=$(echo $("$script" --list all))
programs=$(echo $("$script" --list programs))
tests=$(echo $("$script" --list tests))
check "[ '$all' = '$programs $tests' ]"

# $1: the packages installed, $2: the user id; the rest: the script's
# words. A package named name:config-files is removed but for its settings.
run() {
  local present=$1 uid=$2
  shift 2
  rm -f "$root/log" "$root/updated"
  : >"$root/log"
  : >"$root/installed"
  for p in $present; do
    case $p in
      *:config-files) echo "${p%:*} deinstall ok config-files" ;;
      *) echo "$p install ok installed" ;;
    esac
  done >"$root/installed"
  ROOT=$root UID_IS=$uid PATH="$stubs:$PATH" "$script" "$@" >"$root/out" 2>&1
}
install_line() { echo "apt-get install -y --no-install-recommends $*"; }

# All there: not a word, nothing asked of apt-get.
check "run '$all' 1000"
check "[ ! -s '$root/out' ] && [ ! -s '$root/log' ]"

# Two missing, one of them removed but for its settings: those two alone,
# through sudo, without questions.
present=$(for p in $all; do case $p in tmux) echo tmux:config-files ;; nasm) ;; *) echo "$p" ;; esac; done)
check "run '$present' 1000 all"
check "grep -qx 'build-packages: installing: tmux nasm' '$root/out'"
check "[ \"\$(cat '$root/log')\" = \"\$(echo sudo; install_line tmux nasm)\" ]"

# As root no sudo; a machine without package lists gets them first.
: >"$root/no-lists"
check "run '$present' 0 all"
check "[ \"\$(cat '$root/log')\" = \"\$(install_line tmux nasm; echo apt-get update; install_line tmux nasm)\" ]"
rm -f "$root/no-lists"

# make run's programs alone: the missing test tools are not its business.
check "run '$programs' 1000 programs"
check "[ ! -s '$root/log' ]"
check "run 'cmake' 1000 programs"
check "grep -qx \"\$(install_line ${programs#cmake })\" '$root/log'"

# The README's lists are the script's.
readme_list() { sed -n "s/^ *$1: *//p" "$source/README.md" | tr -s ' ' '\n' | sed '/^$/d'; }
check "[ \"\$(readme_list programs)\" = \"\$('$script' --list programs)\" ]"
check "[ \"\$(readme_list tests)\" = \"\$('$script' --list tests)\" ]"

[ $fail -eq 0 ] && echo "the package script installs what is missing, and only that"
exit $fail
