#!/usr/bin/env bash
# cmake --install into a temporary prefix; the installed tqm finds its
# distribution beside itself, runs --demo in the user's data directory and
# --setup from the distribution, and says where it looked once that is gone;
# make uninstall then takes all of it away and leaves the user's files.
set -euo pipefail
build=$1
source=$2
root=$(mktemp -d)
trap 'chmod -R u+w "$root"; rm -rf "$root"' EXIT
prefix=$root/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
check() { if ! eval "$1"; then echo "FAILED: $1"; fail=1; fi; }

for f in bin/tqm lib/tqmenu/TQMENU.EXE lib/tqmenu/READ.EXE lib/tqmenu/TIMER.EXE \
         lib/tqmenu/TQMENU.DOC lib/tqmenu/TQM.CFG lib/tqmenu/COLORS.INF lib/tqmenu/TQPASS.DAT \
         share/man/man1/tqm.1 share/doc/tqmenu/README.md share/doc/tqmenu/TQMENU.DOC; do
  check "[ -f '$prefix/$f' ]"
done
check "[ -x '$prefix/lib/tqmenu/TQMENU.EXE' ]"
# Every file of the build's distribution is installed, byte for byte.
for f in "$build"/dist/*; do
  check "cmp -s '$f' '$prefix/lib/tqmenu/$(basename "$f")'"
done

# Every command put in bin is one the manual page tells the user about, so
# that none turns up in their PATH unexplained.
if command -v man >/dev/null; then
  MANWIDTH=200 LC_ALL=C.UTF-8 man -l "$prefix/share/man/man1/tqm.1" >"$root/page" 2>/dev/null
  for f in "$prefix"/bin/*; do
    # The name alone, not inside another (tqdos in tqdos.inf).
    check "grep -qE '(^|[^[:alnum:]_.])$(basename "$f")([^[:alnum:]_.]|$)' '$root/page'"
  done
fi

# A user of the installed tqm: a home of their own, nothing set.
home=$root/home
mkdir -p "$home"
run() {
  env -u TQ_DRIVES -u TQ_SHARED -u TQ_DRIVE -u TQ_CWD -u TQ_PROGRAM -u TQ_WRITE_PROTECTED \
      -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" TQ_SOUND=off "$prefix/bin/tqm" "$@" \
      </dev/null >"$root/out" 2>"$root/err"
}

# Without a terminal the menu says it needs one and ends the session with
# 1; the demo is laid out all the same.
check "! run --demo"
check "grep -q 'needs a terminal' '$root/err'"
check "[ -f '$home/.local/share/tqmenu/demo/C/TQMENU/TQMENU.EXE' ]"
check "[ -f '$home/.local/share/tqmenu/demo/C/TQM.BAT' ]"
check "cmp -s '$prefix/lib/tqmenu/TQMENU.EXE' '$home/.local/share/tqmenu/demo/C/TQMENU/TQMENU.EXE'"
check "! grep -q 'cannot find' '$root/err'"

if [ -f "$prefix/lib/tqmenu/SETUP.EXE" ]; then
  check "! run --setup"
  check "grep -q 'needs a terminal' '$root/err'"
  check "! grep -q 'cannot find\|no SETUP.EXE' '$root/err'"
fi

check "run --drives"
check "grep -qx 'C=$home/.local/share/tqmenu/C' '$root/out'"
check "grep -qx 'D=/' '$root/out'"

# Without its distribution it says where it looked.
mv "$prefix/lib/tqmenu" "$prefix/lib/elsewhere"
check "! run --demo"
check "grep -q 'looked in .*/dist and $prefix/lib/tqmenu' '$root/err'"
mv "$prefix/lib/elsewhere" "$prefix/lib/tqmenu"

# make uninstall: no installed file is left, nor the system's own folders;
# bin and share/man stay for other programs, the user's demo stays.
uninstall() { make -s -C "$source" uninstall RUN_BUILD="$build" >"$root/out" 2>&1; }
check "uninstall"
check "[ -z \"\$(find '$prefix' -not -type d)\" ]"
check "[ ! -e '$prefix/lib/tqmenu' ] && [ ! -e '$prefix/share/doc/tqmenu' ]"
check "[ -d '$prefix/bin' ] && [ -d '$prefix/share/man/man1' ]"
check "[ -f '$home/.local/share/tqmenu/demo/C/TQM.BAT' ]"
# Done once: a second time there is nothing to take away, and it says so.
check "! uninstall"
check "grep -q 'Nothing to uninstall' '$root/out'"
# A file of the user's own in the system's folder keeps that folder.
cmake --install "$build" --prefix "$prefix" >/dev/null
echo mine >"$prefix/lib/tqmenu/MINE.TXT"
check "uninstall"
check "[ -f '$prefix/lib/tqmenu/MINE.TXT' ] && [ ! -e '$prefix/lib/tqmenu/TQMENU.EXE' ]"
check "grep -q 'Kept $prefix/lib/tqmenu/' '$root/out'"

[ $fail -eq 0 ] && echo "installed into $prefix and ran from there"
exit $fail
