#!/usr/bin/env bash
# Monkey play of one seed: the run keeps every rule (exit 0), and the script it writes
# replays to the same end: the same object tree, the same last frame, the same progress.
#   monkey.sh PROGRAM SEED SECONDS [PROGRESS.json]
# With a progress document the play starts from it (every area open, the mini-games
# unlocked), else from a first start. A failing run leaves its script behind and says how
# to replay it.
set -u
bin="$1"
seed="$2"
seconds="$3"
progress="${4:-}"
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start() { # a fresh data folder, with the progress document when there is one
  mkdir -p "$1"
  [ -z "$progress" ] || "$bin" --data-dir "$1" --restore-progress "$progress" || fail "restoring $progress"
}

start "$work/play"
"$bin" --headless --data-dir "$work/play" --seed "$seed" --monkey "$seconds" --monkey-log "$work/play.txt" \
  --dump-tree --screenshot "$work/play.png" >"$work/play.tree" 2>"$work/play.err"
rc=$?
grep "^monkey:\|^littlediver:" "$work/play.err"
[ $rc -eq 0 ] || fail "monkey play of seed $seed ended with exit $rc: $(grep -v '^Sound\|^Saved' "$work/play.err" | tail -20)"
[ "$(grep -c '^at ' "$work/play.txt")" -gt 0 ] || fail "the monkey did nothing"

start "$work/replay"
"$bin" --headless --data-dir "$work/replay" --seed "$seed" --seconds "$seconds" --script "$work/play.txt" \
  --invariants --dump-tree --screenshot "$work/replay.png" >"$work/replay.tree" 2>"$work/replay.err"
rc=$?
[ $rc -eq 0 ] || fail "the replay of seed $seed ended with exit $rc"
cmp -s "$work/play.tree" "$work/replay.tree" || fail "the replay ends with another object tree:
$(diff "$work/play.tree" "$work/replay.tree" | head -20)"
cmp -s "$work/play.png" "$work/replay.png" || fail "the replay ends on another frame"
a=$("$bin" --data-dir "$work/play" --dump-progress)
b=$("$bin" --data-dir "$work/replay" --dump-progress)
[ "$a" = "$b" ] || fail "the replay ends with other progress:
$(diff <(echo "$a") <(echo "$b") | head -20)"

if [ $failures -eq 0 ]; then
  rm -rf "$work"
  echo "seed $seed: $seconds s of monkey play kept the rules and replayed the same"
  exit 0
fi
echo "The play is kept in $work; replay it with:"
echo "  $bin --headless --data-dir DIR --seed $seed --seconds $seconds --script $work/play.txt --invariants"
[ -z "$progress" ] || echo "  (DIR first restored from $progress)"
exit 1
