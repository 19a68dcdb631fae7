#!/bin/bash
# make fuzz: every fuzz target of a libFuzzer build for FUZZ_SECONDS each,
# then one line per target: executions and findings (inputs that failed a
# property or crashed, kept in the target's findings folder).
#
#   run_fuzz.sh <fuzz build folder> <corpus folder> <seconds>
set -u
BUILD=$1
CORPUS=$2
SECONDS_EACH=$3
WORK="$BUILD/fuzz-work"
mkdir -p "$WORK"
report=()
status=0
for binary in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  name=$(basename "$binary")
  name=${name#fuzz_}
  corpus="$WORK/$name/corpus"
  findings="$WORK/$name/findings"
  mkdir -p "$corpus" "$findings"
  echo "== $name: $SECONDS_EACH s" >&2
  # The seeds are read, the inputs found go to the work corpus only.
  "$binary" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$CORPUS/$name" >"$WORK/$name/log" 2>&1
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$WORK/$name/log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  [ "$found" -eq 0 ] || status=1
  report+=("$(printf '%-16s %12s executions %4d findings' "$name" "${executions:-?}" "$found")")
done
printf '%s\n' "${report[@]}"
[ "$status" -eq 0 ] || echo "findings are in $WORK/<target>/findings" >&2
exit "$status"
