#!/usr/bin/env bash
# Runs that must fail loudly instead of quietly doing less than asked.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A screenshot that cannot be written completely fails the run and leaves no partial image.
err=$("$bin" --headless --data-dir "$work/d" --scene Menu --frames 2 --screenshot /dev/full 2>&1 >/dev/null); rc=$?
[ $rc -eq 1 ] || fail "a screenshot onto a full disk must exit 1 (got $rc)"
echo "$err" | grep -q "No space left on device" || fail "the failure says why: $err"
"$bin" --headless --data-dir "$work/d" --scene Menu --frames 2 --screenshot "$work/no/such/folder/shot.png" >/dev/null 2>&1
[ $? -eq 1 ] || fail "a screenshot into a missing folder must exit 1"
printf 'old' > "$work/shot.png"
"$bin" --headless --data-dir "$work/d" --scene Menu --frames 2 --screenshot "$work/shot.png" >/dev/null 2>&1
[ $? -eq 0 ] || fail "a screenshot that can be written exits 0"
[ "$(head -c 4 "$work/shot.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "the screenshot is a PNG"
leftovers=$(ls "$work" | grep -c '^shot\.png\.' || true)
[ "$leftovers" -eq 0 ] || fail "no temporary image is left beside the screenshot"

# Replay times and positions are finite numbers.
for line in 'at nan tap 10 10' 'at inf tap 10 10' 'at 1 tap nan 10'; do
  printf '%s\n' "$line" > "$work/script.txt"
  "$bin" --headless --data-dir "$work/d" --scene Menu --frames 1 --script "$work/script.txt" >/dev/null 2>&1
  [ $? -eq 2 ] || fail "the replay line '$line' must be refused with exit 2"
done

# A dump and a restore in one command line: which one was meant is unclear.
printf '{"prefs": {}}' > "$work/p.json"
"$bin" --data-dir "$work/d" --dump-progress --restore-progress "$work/p.json" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--dump-progress with --restore-progress must exit 2"

# A broken rule ends a checked run with exit 3 and one line that says which: here a
# found-objects list that no reader can use, seen as the run starts.
mkdir -p "$work/broken"
printf 'not a list' > "$work/broken/hiddenObjects.list"
out=$("$bin" --headless --data-dir "$work/broken" --scene Menu --frames 30 --invariants 2>&1 >/dev/null); rc=$?
[ $rc -eq 3 ] || fail "a broken rule must exit 3 (got $rc)"
reason=$(echo "$out" | grep "invariant broken")
[ "$(echo "$reason" | wc -l)" -eq 1 ] && echo "$reason" | grep -q "found-objects list cannot be read" ||
  fail "the broken rule is named on one line: $out"
# Without the checks the same run goes on: the game itself copes with the file.
"$bin" --headless --data-dir "$work/broken" --scene Menu --frames 30 >/dev/null 2>&1
[ $? -eq 0 ] || fail "an unchecked run with a damaged list must still succeed"

[ $failures -eq 0 ] && echo "all failure runs behave"
exit $((failures > 0))
