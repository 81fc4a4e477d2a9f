#!/usr/bin/env bash
# The saved progress as the program keeps it: two games on one data folder, a
# look at a damaged folder, refused restores, and the progress through it all.
set -u
bin="$1"
work=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill -9 "$game" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
snapshot() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }

# Two games on one folder: the second says so in one line and exits 1; the
# first goes on, and what it found is kept, even when it is killed.
data="$work/two"
printf 'at 2.0 tap-object Fish8(Clone)\n' > "$work/fish.txt"
"$bin" --headless --data-dir "$data" --scene GamePlay1 --seed 0 --script "$work/fish.txt" --seconds 100000 \
  >/dev/null 2>&1 &
game=$!
for _ in $(seq 1 200); do
  [ -s "$data/littlediver.lock" ] && [ "$(cat "$data/littlediver.lock")" = "$game" ] && break
  sleep 0.01
done
err=$("$bin" --headless --data-dir "$data" --scene GamePlay1 --frames 1 2>&1 >/dev/null); rc=$?
if kill -0 "$game" 2>/dev/null; then
  [ $rc -eq 1 ] || fail "a second game on the folder must exit 1 (got $rc)"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "the second game says so in one line: $err"
  echo "$err" | grep -q "already using the data folder" || fail "the second game says why: $err"
  "$bin" --data-dir "$data" --dump-progress >/dev/null 2>&1
  [ $? -eq 1 ] || fail "a dump beside a running game must exit 1"
else
  fail "the first game ended early"
fi
sleep 0.3 # the first game is well past its find at 2 s of game time
kill -9 "$game"
wait "$game" 2>/dev/null
game=""
progress=$("$bin" --data-dir "$data" --dump-progress)
echo "$progress" | grep -q '"fish8": "OK"' || fail "the first game's find is kept: $progress"
echo "$progress" | grep -q '"fishCount_GamePlay1": 1' || fail "the first game's count is kept: $progress"

# A look at a damaged database prints what it can, exits 1, and changes nothing.
mkdir -p "$work/damaged"
head -c 5000 /dev/zero | tr '\0' 'x' > "$work/damaged/prefs.db"
before=$(snapshot "$work/damaged")
"$bin" --data-dir "$work/damaged" --dump-progress >/dev/null 2>"$work/err.txt"; rc=$?
[ $rc -eq 1 ] || fail "a dump of a damaged database must exit 1 (got $rc)"
[ -s "$work/err.txt" ] || fail "the dump says why it failed"
[ "$(snapshot "$work/damaged")" = "$before" ] || fail "the dump changed the damaged folder"
"$bin" --data-dir "$work/nothing-here" --dump-progress >/dev/null 2>&1
[ ! -e "$work/nothing-here" ] || fail "a dump of a missing folder must not create it"

# A restore the game could not hold is refused in one short line, and nothing changes.
before=$(snapshot "$data")
printf '{"prefs": {"fishCount_GamePlay1": 2147483647}}' > "$work/big.json"
err=$("$bin" --data-dir "$data" --restore-progress "$work/big.json" 2>&1); rc=$?
[ $rc -eq 2 ] || fail "an out-of-range count must be refused with exit 2 (got $rc)"
echo "$err" | grep -q '"fishCount_GamePlay1"' || fail "the refusal names the key: $err"
[ "$(snapshot "$data")" = "$before" ] || fail "a refused restore changed the folder"

# A found fish counts once more after a good restore, and the count never passes ten.
printf '{"prefs": {"fishCount_GamePlay1": 9}, "hiddenObjects": ["hidden_1"]}' > "$work/nine.json"
"$bin" --data-dir "$data" --restore-progress "$work/nine.json" || fail "a good restore exits 0"
"$bin" --headless --data-dir "$data" --scene GamePlay1 --seed 0 --script "$work/fish.txt" --seconds 3 >/dev/null 2>&1
progress=$("$bin" --data-dir "$data" --dump-progress)
echo "$progress" | grep -q '"fishCount_GamePlay1": 10' || fail "the tenth fish counts: $progress"

[ $failures -eq 0 ] && echo "saved progress behaves"
exit $((failures > 0))
