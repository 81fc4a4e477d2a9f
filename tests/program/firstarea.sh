#!/usr/bin/env bash
# The first area played through from a fresh start, as a child would: from the splash
# into the reef, three hidden objects and five fish, "Well done!" once the last fish has
# finished talking, the second area open on the level chooser; then all ten fish and the
# mini-game's chest. The replay is built step by step: each step runs the game from the
# splash to its time and reads the tree to choose the next tap, so the taps follow
# wherever this seed put the objects and the fish.
set -u
bin="$1"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

script="$work/loop.txt"
cp "$here/journey.txt" "$script"
t=25
# The game from the splash to time $1, on a fresh data folder; prints the tree.
run() {
  rm -rf "$work/d"
  "$bin" --headless --data-dir "$work/d" --seed 4 --size "${LD_SIZE:-1366x768}" --script "$script" --seconds "$1" \
    --dump-tree 2>/dev/null
}
progress() { "$bin" --data-dir "$work/d" --dump-progress; }
tap() {
  echo "at $t tap-object $1" >> "$script"
  t=$((t + $2))
}
# The fish of the level whose marker still shows: not yet discovered.
undiscovered() {
  awk '/^ *Fish[0-9]+(\(Clone\))? \[(BigFish|StaticItem)\] on/ { fish = $1; next }
       fish != "" && /^ *Marker / { if ($3 == "on") print fish; fish = "" }' | sort -u
}
# Whether the named object is on in the tree.
shown() { grep -q "^ *$1 \[[A-Za-z]*\] on"; }
key() { progress | grep -o "\"$1\": [0-9]*" | grep -o '[0-9]*$'; }

tree=$(run $t)
echo "$tree" | head -1 | grep -qx "scene GamePlay1" || fail "the journey reaches the first area"
objects=$(echo "$tree" | sed -n 's/^ *\(Hiding[LR][0-9]*\) \[.*\] on .* rect .*/\1/p')
[ "$(echo "$objects" | wc -w)" -eq 3 ] || fail "three hiding places hold an object: $objects"
for o in $objects; do tap "$o" 9; done
run $t > /dev/null
[ "$(key objectCount_GamePlay1)" = 3 ] || fail "the three objects are counted: $(progress)"

# Fish, one step a run: the tree says which fish is still to find, the store how many
# are. With none of them near, the diver swims to the next spawner, whose fish appears
# once the diver is in its band.
spawner=0
found=0
step() { # the next fish to touch, or a spawner to swim to; sets $found
  local tree
  tree=$(run $t)
  found=$(key fishCount_GamePlay1)
  found=${found:-0}
  next=$(echo "$tree" | undiscovered | head -1)
}
hunt() { # up to $1 fish found
  for _ in $(seq 1 60); do
    step
    [ "$found" -ge "$1" ] && return
    if [ -n "$next" ]; then
      tap "$next" 2
    else
      tap "SpawnerArea$spawner" 4
      spawner=$(( (spawner + 1) % 8 ))
    fi
  done
}
# The first moment at which the named panel shows, looking up to 14 s ahead; empty if never.
opens() {
  for wait in $(seq 0 14); do
    if run $((t + wait)) | shown "$1"; then echo $((t + wait)); return; fi
  done
}

hunt 5
[ "$found" -eq 5 ] || fail "five fish are found (got $found)"
# The fifth fish was touched 2 s ago: it is still talking, the panel waits for it.
run $t | shown levelCompletePanel && fail "the panel waits while the fifth fish talks"
opened=$(opens levelCompletePanel)
[ -n "$opened" ] || fail "\"Well done!\" opens once the fish has finished"
[ "$(key GamePlay1)" = 1 ] || fail "the second area is opened: $(progress)"
t=$((opened + 1))
tap Continue 2

# The rest of the fish: all ten open the mini-game.
hunt 10
[ "$found" -eq 10 ] || fail "all ten fish are found (got $found)"
ready=$(opens miniGameReadyPanel)
[ -n "$ready" ] || fail "the mini-game panel opens"
[ "$(key GamePlay1_Mini)" = 1 ] || fail "the mini-game is stored as open: $(progress)"
t=$((ready + 1))
tap Continue 2
run $t | shown MiniGame || fail "the opened chest shows in its corner"

# Leaving: the level chooser shows the second area open.
tap PauseButton 1
tap Leave 4
tree=$(run $t)
echo "$tree" | head -1 | grep -qx "scene LevelChooser" || fail "back on the level chooser"
echo "$tree" | awk '/^ *AreaPage2 /{p=1; next} p && /^ *Lock /{print $3; exit}' | grep -qx off ||
  fail "the second area's page is unlocked"

# LD_KEEP_SCRIPT=FILE keeps the replay that was built, to watch it or take screenshots;
# LD_SIZE=WxH builds it for another screen (the fish a child meets depend on what it sees).
[ -n "${LD_KEEP_SCRIPT:-}" ] && cp "$script" "$LD_KEEP_SCRIPT"
[ $failures -eq 0 ] && echo "the first area plays through"
exit $failures
