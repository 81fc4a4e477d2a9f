#!/usr/bin/env bash
# The grown-ups' corner played through replays: the gate that refuses a wrong answer and
# opens on two right ones, a play-time limit that ends the play on the "see you later"
# screen with everything saved, and a reset of the progress that "bring back" undoes.
# State is read back with --dump-tree and --dump-progress.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

size=1366x768
# run DATA SCENE SCRIPT SECONDS [more options]: a headless run; prints the tree.
run() {
  local data=$1 scene=$2 script=$3 secs=$4
  shift 4
  "$bin" --headless --data-dir "$data" --scene "$scene" --size $size --seed 5 --script "$script" \
    --seconds "$secs" --dump-tree "$@" 2>/dev/null
}
progress() { "$bin" --data-dir "$1" --dump-progress; }
restore() {
  printf '%s' "$2" > "$work/doc.json"
  "$bin" --data-dir "$1" --restore-progress "$work/doc.json" || fail "restoring $2"
}
scene_of() { head -1 <<< "$1" | sed 's/^scene //'; }
# The label text at the end of a path in the tree's texts.
label() { sed -n "s|^  .*/$2 \"\\(.*\\)\"\$|\\1|p" <<< "$1" | head -1; }
# The button (Answer1..4) that shows `value` on the gate.
button_showing() { grep -E "/GateBox/Answer[1-4]/Label \"$2\"\$" <<< "$1" | sed 's|.*/\(Answer[1-4]\)/Label.*|\1|'; }

# gate_script DATA SCENE BUTTON KIND: a script that opens the gate with BUTTON and answers;
# KIND "right" answers both questions right, "wrong" the first one wrong. The questions
# come from the seeded generator, so each is read from a run of the script so far.
gate_script() {
  local data=$1 scene=$2 button=$3 kind=$4 script t=1.5 q tree sum pick
  script="at 0.5 tap-object $button"
  for q in 1 2; do
    printf '%s\n' "$script" > "$work/probe.txt"
    rm -rf "$work/probe-data" && cp -r "$data" "$work/probe-data" 2>/dev/null || mkdir -p "$work/probe-data"
    tree=$(run "$work/probe-data" "$scene" "$work/probe.txt" $t)
    sum=$(label "$tree" "GateBox/Question" | awk -F' [+] ' '{ print $1 + $2 }')
    [ -n "$sum" ] || { fail "the gate shows a question ($scene, question $q)"; break; }
    if [ "$kind" = wrong ]; then
      pick=$(grep -E '/GateBox/Answer[1-4]/Label ' <<< "$tree" | grep -v "\"$sum\"\$" | head -1 |
        sed 's|.*/\(Answer[1-4]\)/Label.*|\1|')
    else
      pick=$(button_showing "$tree" "$sum")
    fi
    script="$script
at $t tap-object $pick"
    [ "$kind" = wrong ] && break
    t=$(awk -v t=$t 'BEGIN { print t + 1 }')
  done
  printf '%s\n' "$script"
}

# The gate on the menu: a wrong answer closes it and the menu stays.
mkdir -p "$work/g1"
gate_script "$work/g1" Menu GrownUpButton wrong > "$work/wrong.txt"
tree=$(run "$work/g1" Menu "$work/wrong.txt" 6)
[ "$(scene_of "$tree")" = Menu ] || fail "a wrong answer leaves the menu where it is: $(scene_of "$tree")"
grep -qE '^ *GatePanel \[[^]]*\] off' <<< "$tree" || fail "a wrong answer closes the gate"

# Two right answers open the corner.
mkdir -p "$work/g2"
gate_script "$work/g2" Menu GrownUpButton right > "$work/right.txt"
tree=$(run "$work/g2" Menu "$work/right.txt" 6)
[ "$(scene_of "$tree")" = ParentsCorner ] || fail "two right answers open the corner: $(scene_of "$tree")"

# Fifteen minutes a day: sixteen minutes of swimming in the first area end on the calm
# screen, the count, the end and the found objects saved.
mkdir -p "$work/p1"
restore "$work/p1" '{"prefs": {"PlayTimeLimit": 15, "coinCount": 4}, "hiddenObjects": ["hidden_3"]}'
for ((s = 5; s < 960; s += 20)); do
  printf 'at %d tap %d %d\n' $s $((300 + (s * 37) % 700)) $((250 + (s * 53) % 300))
done > "$work/swim.txt"
tree=$(run "$work/p1" GamePlay1 "$work/swim.txt" 960)
[ "$(scene_of "$tree")" = SeeYouLater ] || fail "sixteen minutes end on the calm screen: $(scene_of "$tree")"
saved=$(progress "$work/p1")
grep -q '"PlayTimeOver": 1' <<< "$saved" || fail "the end is saved: $saved"
used=$(sed -n 's/.*"PlayTimeUsed": \([0-9]*\).*/\1/p' <<< "$saved")
[ "${used:-0}" -ge 900 ] && [ "${used:-0}" -le 905 ] || fail "fifteen minutes counted: $used"
coins=$(sed -n 's/.*"coinCount": \([0-9]*\).*/\1/p' <<< "$saved")
[ "${coins:-0}" -ge 4 ] || fail "the coins are kept, and those collected on the way added: $saved"
tr -d ' \n' <<< "$saved" | grep -q '"hiddenObjects":\["hidden_3"\]' || fail "the found objects are written: $saved"
# A restart goes back to the calm screen, and no further.
tree=$("$bin" --headless --data-dir "$work/p1" --size $size --seconds 8 --dump-tree 2>/dev/null)
[ "$(scene_of "$tree")" = SeeYouLater ] || fail "a restart comes back to the calm screen: $(scene_of "$tree")"
# The gate there: two right answers start the count again and open the corner.
gate_script "$work/p1" SeeYouLater GrownUpButton right > "$work/back.txt"
tree=$(run "$work/p1" SeeYouLater "$work/back.txt" 6)
[ "$(scene_of "$tree")" = ParentsCorner ] || fail "the gate leads from the calm screen to the corner"
saved=$(progress "$work/p1")
grep -q '"PlayTimeOver": 0' <<< "$saved" && grep -q '"PlayTimeUsed": 0' <<< "$saved" ||
  fail "passing the gate starts the count again: $saved"

# The time the app spends in the background is not play: two of the sixteen minutes away.
mkdir -p "$work/p2"
restore "$work/p2" '{"prefs": {"PlayTimeLimit": 15}}'
awk '$2 < 300 || $2 > 420' "$work/swim.txt" > "$work/away.txt"
printf 'at 300 suspend\nat 420 resume\n' >> "$work/away.txt"
sort -n -k2 "$work/away.txt" -o "$work/away.txt"
tree=$(run "$work/p2" GamePlay1 "$work/away.txt" 960)
[ "$(scene_of "$tree")" = GamePlay1 ] || fail "two minutes away are not counted: $(scene_of "$tree")"

# Start again, and bring it back: the progress afterwards is the progress before, exactly.
mkdir -p "$work/r1"
restore "$work/r1" '{"prefs": {"Music": 1, "Sound": 1, "GameLanguage": "en", "GameCharacter": 1, "coinCount": 17, "fish4": "OK",
  "fishCount_GamePlay1": 1, "objectCount_GamePlay1": 2, "GamePlay1": 1, "aquarium_shell_item": "1.5,-2,0"},
  "hiddenObjects": ["hidden_1", "hidden_4"]}'
before=$(progress "$work/r1")
printf 'at 0.5 tap-object ResetButton\nat 1.5 tap-object YesButton\n' > "$work/reset.txt"
tree=$(run "$work/r1" ParentsCorner "$work/reset.txt" 3)
wiped=$(progress "$work/r1")
[ "$(tr -d ' \n' <<< "$wiped")" = '{"prefs":{"GameLanguage":"en","Music":1,"Sound":1},"hiddenObjects":null}' ] ||
  fail "a reset leaves only the settings: $wiped"
[ -f "$work/r1/progressCopy.json" ] || fail "a reset keeps a copy"
grep -qE '^ *BringBackButton \[[^]]*\] on' <<< "$tree" || fail "the corner offers to bring the copy back"
printf 'at 0.5 tap-object BringBackButton\nat 1.5 tap-object YesButton\n' > "$work/bring.txt"
run "$work/r1" ParentsCorner "$work/bring.txt" 3 > /dev/null
after=$(progress "$work/r1")
[ "$after" = "$before" ] || fail "bringing back restores the progress exactly: $after"
# No, on the question, changes nothing.
printf 'at 0.5 tap-object ResetButton\nat 1.5 tap-object NoButton\n' > "$work/no.txt"
run "$work/r1" ParentsCorner "$work/no.txt" 3 > /dev/null
[ "$(progress "$work/r1")" = "$before" ] || fail "no keeps the progress"

[ $failures -eq 0 ] && echo "corner: all passed"
exit $((failures > 0))
