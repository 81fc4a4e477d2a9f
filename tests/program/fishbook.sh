#!/usr/bin/env bash
# The fish book over a restored progress, as a child leafs through it: every creature's
# card in colour with its name once discovered, dark with a "?" otherwise; a tap on a
# discovered one speaks its lines in the chosen voice, a tap on an undiscovered one says
# nothing; and the saved progress is byte for byte what it was after the visits.
# Needs the built voices, whose clips the tree dump names.
# Usage: fishbook.sh PROGRAM
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

index="$(dirname "$bin")/../../assets/index.json"
python3 -c 'import json, sys; json.load(open(sys.argv[1]))["clips"]["Sound_Info_1/fish3"]' "$index" 2>/dev/null ||
  { echo "fishbook: no built voices in $index"; exit 77; }

found="fish1 fish3 fish21 fish41"
cat > "$work/progress.json" <<'JSON'
{"prefs": {"GameLanguage": "en", "GameCharacter": 1, "Sound": 1, "Music": 1, "coinCount": 7,
           "fish1": "OK", "fish3": "OK", "fish21": "OK", "fish41": "OK", "fishCount_GamePlay1": 2},
 "hiddenObjects": ["hidden_7", "hidden_0"]}
JSON
data="$work/data"
"$bin" --data-dir "$data" --restore-progress "$work/progress.json" || { echo "FAIL: restoring"; exit 1; }
sums() { (cd "$data" && sha256sum prefs.db hiddenObjects.list); }
before=$(sums)

# visit SCRIPT SECONDS: the book at a tablet's size; prints the tree.
visit() {
  "$bin" --headless --data-dir "$data" --scene FishBook --size 2048x1536 --seed 1 --script "$1" --seconds "$2" \
    --dump-tree 2>/dev/null
}
# state TREE KEY: "found" when the card's Name is on and its Question off, "unknown" for the
# opposite, anything else as it is.
state() {
  awk -v key="$2" '
    match($0, /^ */) && substr($0, RLENGTH + 1, length(key) + 2) == key " [" { depth = RLENGTH; on = 1; next }
    on && match($0, /^ */) && RLENGTH <= depth { on = 0 }
    on && RLENGTH == depth + 2 && $1 == "Name" { name = $3 }
    on && RLENGTH == depth + 2 && $1 == "Question" { q = $3 }
    END { if (name == "on" && q == "off") print "found"; else if (name == "off" && q == "on") print "unknown"; else print name "/" q }
  ' <<< "$1"
}
voice() { sed -n '/^sounds$/,$p' <<< "$1" | sed -n 's/^  Sound&MusicManager clip \(.*\)$/\1/p'; }
view() { grep -E '^ *FishView \[' <<< "$1" | awk '{ print $3 }'; }

: > "$work/none.txt"
tree=$(visit "$work/none.txt" 1)
[ "$(head -1 <<< "$tree")" = "scene FishBook" ] || fail "the book opens: $(head -1 <<< "$tree")"
for n in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 41; do
  want=unknown
  case " $found " in *" fish$n "*) want=found ;; esac
  got=$(state "$tree" "fish$n")
  [ "$got" = "$want" ] || fail "fish$n is shown $got, the progress says $want"
done
for n in $(seq 0 23); do
  want=unknown
  case $n in 0 | 7) want=found ;; esac
  got=$(state "$tree" "hidden_$n")
  [ "$got" = "$want" ] || fail "hidden_$n is shown $got, the progress says $want"
done

# A discovered fish on the first page, in the girl's voice; an undiscovered one says nothing.
printf 'at 0.5 tap-object fish3\n' > "$work/found.txt"
tree=$(visit "$work/found.txt" 1.5)
[ "$(voice "$tree")" = "Sound_Info_1/fish3 playing" ] || fail "fish3 speaks in the girl's voice: '$(voice "$tree")'"
[ "$(view "$tree")" = "on" ] || fail "fish3 is shown large"
printf 'at 0.5 tap-object fish2\n' > "$work/unknown.txt"
tree=$(visit "$work/unknown.txt" 1.5)
case "$(voice "$tree")" in Sound_Info_*) fail "an undiscovered fish speaks: $(voice "$tree")" ;; esac
[ "$(view "$tree")" = "off" ] || fail "an undiscovered fish is not shown large"

# Two pages on, the open ocean's discovered fish; closed again, the book is quiet.
printf 'at 0.4 tap-object Next\nat 0.6 tap-object Next\nat 0.9 tap-object fish21\n' > "$work/page3.txt"
tree=$(visit "$work/page3.txt" 1.5)
[ "$(voice "$tree")" = "Sound_Info_1/fish21 playing" ] || fail "fish21 speaks on the third page: '$(voice "$tree")'"
printf 'at 0.4 tap-object fish1\nat 1.0 tap-object CloseView\n' > "$work/closed.txt"
tree=$(visit "$work/closed.txt" 1.5)
[ "$(view "$tree")" = "off" ] || fail "the close button closes the large view"
case "$(voice "$tree")" in *playing) fail "a closed view stops the lines: $(voice "$tree")" ;; esac

# The boy's book speaks with the boy's voice (a second folder with his choice).
sed 's/"GameCharacter": 1/"GameCharacter": 0/' "$work/progress.json" > "$work/boy.json"
"$bin" --data-dir "$work/boy" --restore-progress "$work/boy.json" || fail "restoring the boy's progress"
tree=$("$bin" --headless --data-dir "$work/boy" --scene FishBook --size 1366x768 --script "$work/found.txt" \
         --seconds 1.5 --dump-tree 2>/dev/null)
[ "$(voice "$tree")" = "Sound_Info_0/fish3 playing" ] || fail "the boy hears his own voice: '$(voice "$tree")'"

[ "$(sums)" = "$before" ] || fail "the visits changed the saved progress"

[ $failures -eq 0 ] && echo "all fish book runs passed"
exit $failures
