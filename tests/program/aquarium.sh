#!/usr/bin/env bash
# The aquarium played through replays, the way a child and a parent use it: the shelf
# opened, entries pulled into the water and thrown into the bin, items bought, the
# aquarium left and found again, the app sent away and killed. State is read back with
# --dump-tree and --dump-progress.
set -u
bin="$1"
work=$(mktemp -d)
pid=0
trap 'kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

size=1024x768
# run DATA SCRIPT SECONDS [more options]: a headless visit to the aquarium; prints the tree.
run() {
  local data=$1 script=$2 secs=$3
  shift 3
  "$bin" --headless --data-dir "$data" --scene Aquarium --size $size --seed 1 --script "$script" \
    --seconds "$secs" --dump-tree "$@" 2>/dev/null
}
progress() { "$bin" --data-dir "$1" --dump-progress; }
restore() {
  printf '%s' "$2" > "$work/doc.json"
  "$bin" --data-dir "$1" --restore-progress "$work/doc.json" || fail "restoring $2"
}
# The line of an object in a tree, by its exact name.
line() { grep -E "^ *$2 \[" <<< "$1" | head -1; }
has() { grep -qE "^ *$2 \[" <<< "$1"; }
# The centre of an object's window rectangle: "X Y".
centre() { line "$1" "$2" | sed -n 's/.* rect \([-0-9]*\) \([-0-9]*\) \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' |
  awk '{ printf "%d %d", $1 + $3 / 2, $2 + $4 / 2 }'; }
# The world position of an object: "x, y, z".
where() { line "$1" "$2" | sed -n 's/.*(\([^)]*\)).*/\1/p'; }
# The names of the shelf's entries, in order.
entries() { awk '/^    Content \[/ { on = 1; next } on && /^      [^ ]/ { print $1 } on && /^    [^ ]/ { on = 0 }' <<< "$1"; }

printf 'at 0.3 tap-object ShelfTab\n' > "$work/open.txt"

# A fresh installation: the scene's entries in scene order with their price tags, and an
# empty aquarium.
fresh=$(run "$work/d1" "$work/open.txt" 2)
order=$(entries "$fresh" | tr '\n' ' ')
[ "$order" = "seaweed rock coral shell kelp anchor starfish vase chest arch braincoral castle statue ship " ] ||
  fail "a fresh shelf holds the scene's entries in order: $order"
tags=$(grep -c '^        PriceTag \[Untagged\] on' <<< "$fresh")
[ "$tags" -eq 7 ] || fail "seven entries show a price tag ($tags)"
grep -A1 '^  AquariumObjects \[' <<< "$fresh" | tail -1 | grep -q '^    ' && fail "a fresh aquarium is empty"

# A sideways swipe scrolls the shelf and copies nothing.
read -r cx cy <<< "$(centre "$fresh" coral)"
cat > "$work/swipe.txt" <<SCRIPT
at 0.3 tap-object ShelfTab
at 2.0 down $cx $cy
$(for i in 1 2 3 4 5 6 7 8; do printf 'at 2.%02d move %d %d\n' $((i * 2)) $((cx - i * 12)) $((cy + i / 4)); done)
at 2.2 up $((cx - 96)) $((cy + 2))
SCRIPT
swiped=$(run "$work/d2" "$work/swipe.txt" 3)
[ "$(where "$fresh" Content)" != "$(where "$swiped" Content)" ] || fail "a sideways swipe scrolls the shelf"
has "$swiped" coral_drag && fail "a swipe pulls nothing out"
has "$swiped" coral_item && fail "a swipe places nothing"

# A pull released over the shelf places nothing.
cat > "$work/back.txt" <<SCRIPT
at 0.3 tap-object ShelfTab
at 2.0 down $cx $cy
at 2.03 move $cx $((cy + 4))
at 2.06 move $cx $((cy + 10))
at 2.1 move $((cx + 20)) $((cy + 6))
at 2.2 up $((cx + 20)) $((cy + 6))
SCRIPT
back=$(run "$work/d3" "$work/back.txt" 3)
has "$back" coral_item && fail "a copy let go over the shelf is not placed"
progress "$work/d3" | grep -q aquarium_coral && fail "a copy let go over the shelf is not saved"

# Pulled down into the water, the entry is placed; leaving through the pause panel's
# home button stores its place, and the next visit finds it there.
cat > "$work/place.txt" <<SCRIPT
at 0.3 tap-object ShelfTab
at 2.0 down $cx $cy
at 2.03 move $cx $((cy + 4))
at 2.06 move $cx $((cy + 10))
at 2.1 move $((cx + 40)) 300
at 2.2 move 400 450
at 2.3 up 400 450
at 2.6 tap-object ShelfTab
at 4.0 tap-object BackButton
at 4.5 tap-object Leave
SCRIPT
run "$work/d4" "$work/place.txt" 7 > "$work/placed.tree"
head -1 "$work/placed.tree" | grep -qx "scene Menu" || fail "leaving the aquarium leads to the menu: $(head -1 "$work/placed.tree")"
stored=$(progress "$work/d4" | sed -n 's/.*"aquarium_coral_item": "\([^"]*\)".*/\1/p')
[ -n "$stored" ] || fail "the placed coral's position is stored: $(progress "$work/d4")"
printf 'at 0.3 tap-object ShelfTab\n' > "$work/look.txt"
again=$(run "$work/d4" "$work/look.txt" 2)
at=$(where "$again" coral_item)
[ -n "$at" ] || fail "the coral is back on the next visit"
expect=$(awk -F, '{ printf "%.3f, %.3f, %.3f", $1, $2, $3 }' <<< "$stored")
[ "$at" = "$expect" ] || fail "the coral stands where it was left: $at, stored $stored"
line "$again" coral | grep -q ' on ' || fail "the coral's entry is still on the shelf"

# Buying: 12 coins pay a price of 12, and the count is stored at once; 11 do not.
read -r bx by <<< "$(centre "$fresh" braincoral)"
printf 'at 0.3 tap-object ShelfTab\nat 2.0 tap %d %d\n' "$bx" "$by" > "$work/buy.txt"
restore "$work/d5" '{"prefs": {"coinCount": 12}}'
run "$work/d5" "$work/buy.txt" 2.1 > /dev/null
p=$(progress "$work/d5")
grep -q '"coinCount": 0' <<< "$p" || fail "12 coins pay 12 at once: $p"
grep -q '"aquarium_braincoral_bought": 1' <<< "$p" || fail "the bought entry is stored: $p"
bought=$(run "$work/d5" "$work/open.txt" 2)
[ "$(entries "$bought" | head -1)" = braincoral ] || fail "a bought entry comes first on the next visit"
restore "$work/d6" '{"prefs": {"coinCount": 11}}'
run "$work/d6" "$work/buy.txt" 3 > /dev/null
p=$(progress "$work/d6")
grep -q '"coinCount": 11' <<< "$p" || fail "11 coins do not pay 12: $p"
grep -q 'bought' <<< "$p" && fail "nothing is bought with too few coins: $p"

# Two purchases within a second, 3 and 4 from 10, end at 3.
read -r vx vy <<< "$(centre "$fresh" vase)"
read -r hx hy <<< "$(centre "$fresh" chest)"
printf 'at 0.3 tap-object ShelfTab\nat 2.0 tap %d %d\nat 2.4 tap %d %d\n' "$vx" "$vy" "$hx" "$hy" > "$work/two.txt"
restore "$work/d7" '{"prefs": {"coinCount": 10}}'
run "$work/d7" "$work/two.txt" 4 > /dev/null
grep -q '"coinCount": 3' <<< "$(progress "$work/d7")" || fail "3 and 4 from 10 leave 3: $(progress "$work/d7")"

# A placed item dropped on the bin is forgotten, and its entry is free again.
restore "$work/d8" '{"prefs": {"aquarium_castle_bought": 1, "aquarium_castle_item": "-3,0,-1"}}'
before=$(run "$work/d8" "$work/look.txt" 0.5)
read -r ix iy <<< "$(centre "$before" castle_item)"
read -r tx ty <<< "$(centre "$before" Trash)"
cat > "$work/bin.txt" <<SCRIPT
at 0.5 down $ix $iy
at 0.55 move $(((ix + tx) / 2)) $(((iy + ty) / 2))
at 0.6 move $tx $ty
at 1.0 up $tx $ty
SCRIPT
binned=$(run "$work/d8" "$work/bin.txt" 2)
has "$binned" castle_item && fail "the thrown item is gone"
progress "$work/d8" | grep -q aquarium_castle_item && fail "the thrown item's key is gone: $(progress "$work/d8")"
progress "$work/d8" | grep -q '"aquarium_castle_bought": 1' || fail "the thrown item stays bought"
has "$(run "$work/d8" "$work/look.txt" 0.5)" castle_item && fail "the thrown item is not back on the next visit"

# Discovered fish swim across; undiscovered standing fish are hidden.
restore "$work/d9" '{"prefs": {"fish1": "OK", "fish6": "OK"}}'
fish=$(run "$work/d9" "$work/look.txt" 1)
grep -A1 '^  Spawner0 \[' <<< "$fish" | grep -q 'Fish1(Clone) \[BigFish\] on' || fail "discovered fish 1 swims: $fish"
line "$fish" Fish6 | grep -q ' on ' || fail "discovered standing fish 6 is shown"
line "$fish" Fish10 | grep -q ' off ' || fail "undiscovered standing fish 10 is hidden"
grep -q 'Fish6(Clone)' <<< "$fish" && fail "a standing fish never swims across"

# An object found in the first area stands at the front of the shelf.
printf 'at 0.5 tap-object HidingL1\n' > "$work/find.txt"
"$bin" --headless --data-dir "$work/d10" --scene GamePlay1 --seed 1 --script "$work/find.txt" --seconds 7 \
  --log "$work/find.log" > /dev/null 2>&1
found=$(sed -n 's/^ADD- //p' "$work/find.log" | head -1)
[ -n "$found" ] || fail "the first area's replay finds an object"
shelf=$(run "$work/d10" "$work/open.txt" 2)
[ "$(entries "$shelf" | head -1)" = "$found" ] || fail "the found $found stands first: $(entries "$shelf" | head -3)"

# A stored position that cannot be read opens the aquarium without that item.
# A restore refuses such a text, so it is put into the store directly, as a damaged or
# older file could hold it.
restore "$work/d11" '{"prefs": {"aquarium_shell_item": "2,-3,-1"}}'
python3 - "$work/d11/prefs.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("insert or replace into prefs values ('aquarium_rock_item', '1,2')")
db.commit()
PY
broken=$(run "$work/d11" "$work/look.txt" 1 --log "$work/broken.log")
has "$broken" rock_item && fail "an unreadable position places nothing"
has "$broken" shell_item || fail "a readable one still places its item"
grep -q '^Aquarium - aquarium_rock_item is no position: 1,2$' "$work/broken.log" || fail "the unreadable one is logged"

# Sent away right after placing, then killed: the place survives.
data="$work/d12"
head -7 "$work/place.txt" > "$work/away.txt"
printf 'at 2.4 suspend\n' >> "$work/away.txt"
"$bin" --headless --data-dir "$data" --scene Aquarium --size $size --seed 1 --script "$work/away.txt" \
  --seconds 100000 > /dev/null 2>&1 &
pid=$!
saved=no
for _ in $(seq 1 200); do
  if python3 - "$data/prefs.db" <<'PY' 2>/dev/null; then
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
rows = dict(db.execute("select * from prefs").fetchall())
sys.exit(0 if "aquarium_coral_item" in rows else 1)
PY
    saved=yes
    break
  fi
  sleep 0.05
done
kill -9 $pid 2>/dev/null
wait $pid 2>/dev/null
[ $saved = yes ] || fail "the suspended aquarium stores its places"
progress "$data" | grep -q '"aquarium_coral_item": "' || fail "the place survives the kill: $(progress "$data")"

[ $failures -eq 0 ] && echo "all aquarium runs passed"
exit $failures
