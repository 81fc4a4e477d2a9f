#!/usr/bin/env bash
# The app sent away and killed, as a phone's system does: a fish found, the app
# suspended, then SIGKILL with no chance to leave the scene; the next start still has
# the find. While suspended no game time passes: the scene stays where it was.
set -u
bin="$1"
work=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
pid=0
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

data="$work/d1"
printf 'at 2.0 tap-object Fish8(Clone)\nat 2.5 suspend\n' > "$work/away.txt"
"$bin" --headless --data-dir "$data" --scene GamePlay1 --seed 0 --script "$work/away.txt" --seconds 100000 \
  >/dev/null 2>&1 &
pid=$!
# Wait for the find to reach the store, read without disturbing the running game.
found=no
for _ in $(seq 1 200); do
  if python3 - "$data/prefs.db" <<'PY' 2>/dev/null; then
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
rows = dict(db.execute("select * from prefs").fetchall()) if db else {}
sys.exit(0 if any(v == "OK" for v in rows.values()) else 1)
PY
    found=yes
    break
  fi
  sleep 0.05
done
sleep 0.2
kill -9 $pid 2>/dev/null
wait $pid 2>/dev/null
[ $found = yes ] || fail "the suspended game never stored its find"
progress=$("$bin" --data-dir "$data" --dump-progress)
echo "$progress" | grep -q '"fish8": "OK"' || fail "the find survives the kill: $progress"
echo "$progress" | grep -q '"fishCount_GamePlay1": 1' || fail "the count survives the kill: $progress"

# A hidden object found (with seed 1 the left hiding place "HidingL1" holds one), then the
# app sent away: the found-objects file is written then, not only on leaving the level.
data="$work/d4"
printf 'at 0.5 tap-object HidingL1\nat 7.0 suspend\n' > "$work/object.txt"
"$bin" --headless --data-dir "$data" --scene GamePlay1 --seed 1 --script "$work/object.txt" --seconds 100000 \
  --log "$work/object.log" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  [ -s "$data/hiddenObjects.list" ] && break
  sleep 0.05
done
kill -9 $pid 2>/dev/null
wait $pid 2>/dev/null
grep -q '^ADD- hidden_' "$work/object.log" || fail "the replay found no hidden object: $(cat "$work/object.log")"
found=$(sed -n 's/^ADD- //p' "$work/object.log")
progress=$("$bin" --data-dir "$data" --dump-progress)
echo "$progress" | grep -q "\"$found\"" || fail "the found object survives the kill: $progress"

# A finger the system takes as it lands on a fish: no discovery, the diver stays put.
# The fish's place at that moment comes from the tree's window rectangles.
at=$("$bin" --headless --data-dir "$work/d5" --scene GamePlay1 --seed 0 --seconds 2.0 --dump-tree 2>/dev/null |
     awk '/^ *Fish8\(Clone\) \[BigFish\] on .* rect /{for (i = 1; i <= NF; ++i) if ($i == "rect")
          { print int($(i+1) + $(i+3) / 2), int($(i+2) + $(i+4) / 2); exit }}')
if [ -z "$at" ]; then
  echo "skipped the cancelled touch: no art in this build, so the tree gives no rectangles"
else
printf 'at 2.0 down %s\nat 2.0 cancel\nat 2.5 up %s\n' "$at" "$at" > "$work/cancel.txt"
diver() { grep '^Player \[Player\]' | sed 's/ rect.*//'; }
still=$("$bin" --headless --data-dir "$work/d6" --scene GamePlay1 --seed 0 --seconds 4 --dump-tree 2>/dev/null | diver)
took=$("$bin" --headless --data-dir "$work/d7" --scene GamePlay1 --seed 0 --script "$work/cancel.txt" --seconds 4 \
       --dump-tree 2>/dev/null | diver)
[ "$still" = "$took" ] || fail "a cancelled touch moves the diver: '$still' against '$took'"
"$bin" --data-dir "$work/d7" --dump-progress | grep -q '"fish8"' && fail "a cancelled touch discovers the fish"
# The same place tapped for real does both, so the check above looks at the right spot.
printf 'at 2.0 tap %s\n' "$at" > "$work/tap.txt"
"$bin" --headless --data-dir "$work/d8" --scene GamePlay1 --seed 0 --script "$work/tap.txt" --seconds 4 >/dev/null 2>&1
"$bin" --data-dir "$work/d8" --dump-progress | grep -q '"fish8": "OK"' || fail "a tap on that spot discovers the fish"
fi

# Suspended for a long while and resumed: the fish are where they were.
printf 'at 1.0 suspend\nat 30.0 resume\n' > "$work/pause.txt"
a=$("$bin" --headless --data-dir "$work/d2" --scene GamePlay1 --seed 3 --seconds 1.0 --dump-tree 2>/dev/null |
    grep 'Fish8(Clone)')
b=$("$bin" --headless --data-dir "$work/d3" --scene GamePlay1 --seed 3 --script "$work/pause.txt" --seconds 30.0 \
    --dump-tree 2>/dev/null | grep 'Fish8(Clone)')
[ -n "$a" ] && [ "$a" = "$b" ] || fail "no game time passes while suspended: '$a' against '$b'"

[ $failures -eq 0 ] && echo "all lifecycle runs passed"
exit $failures
