#!/usr/bin/env bash
# tqm(1) renders with man -l without a warning and holds its sections; the
# source page (man -l doc/tqm.1) shows no placeholder.
set -euo pipefail
page=$1
source_page=$2
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$out" 2>"$err"
fail=0
if [ -s "$err" ]; then
  echo "man warned:"; cat "$err"; fail=1
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS DRIVES KEYS "STARTING A PROGRAM" \
               "STARTING AT LOGIN" "INSTALLING AND REMOVING" ENVIRONMENT FILES "EXIT STATUS" \
               EXAMPLES "SEE ALSO"; do
  grep -q "^$section\$" "$out" || { echo "no section $section"; fail=1; }
done
for text in -- --setup --demo --run --drives --help --version TQ_DRIVES TQ_DOS_VERSION TQ_PATH \
            TQ_SOUND TQ_MOUSE ESCDELAY tqmenu/drives; do
  grep -q -- "$text" "$out" || { echo "the page does not mention $text"; fail=1; }
done
# The version in the title is this build's, not a placeholder.
if grep -q "@" <(head -1 "$out") || ! tail -1 "$out" | grep -q "tqmenu [0-9]"; then
  echo "the footer has no version:"; tail -1 "$out"; fail=1
fi
if grep -n '@[A-Za-z_]*@' "$source_page"; then
  echo "the source page holds a placeholder"; fail=1
fi
MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$source_page" 2>/dev/null | tail -1 | grep -q "^tqmenu " ||
  { echo "the source page's footer does not name tqmenu"; fail=1; }
exit $fail
