#!/usr/bin/env bash
# Leaving the first area while a panel is due. The touched fish's recorded line ends a
# second into the loading screen; the due panel must neither open there (it would pause
# the load for ever) nor be lost: the mini-game's panel comes at the start of the next
# visit. Needs the voices, which set how long the fish talks: the taps are timed from the
# line's length in the built assets' index.
# Usage: leaving.sh PROGRAM
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

progress_with() {
  printf '{"prefs": {"Sound": 1, "Music": 0, "GameCharacter": 0, "fishCount_GamePlay1": %d, "objectCount_GamePlay1": 3}, "hiddenObjects": null}\n' "$1"
}
index="$(dirname "$bin")/../../assets/index.json"
line=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["clips"]["Sound_Info_0/fish8"]["length"])' \
  "$index" 2>/dev/null) || { echo "leaving: no built voices in $index"; exit 77; }
awk -v l="$line" 'BEGIN { printf "at 2.0 tap-object Fish8(Clone)\nat %.2f tap-object PauseButton\nat %.2f tap-object Leave\n",
  2 + l - 1.2, 2 + l - 1.0 }' > "$work/due.txt"
# 4 fish stored: the fifth makes the level-complete panel due; 9: the tenth, the mini-game's.
for fish in 4 9; do
  progress_with $fish > "$work/due$fish.json"
  "$bin" --data-dir "$work/due$fish" --restore-progress "$work/due$fish.json"
  where=$("$bin" --headless --data-dir "$work/due$fish" --scene GamePlay1 --seed 0 --script "$work/due.txt" \
            --seconds 11 --dump-tree 2>/dev/null | head -1)
  [ "$where" = "scene LevelChooser" ] || fail "leaving with a panel due ($fish fish stored) reaches the level chooser (got '$where')"
done
"$bin" --data-dir "$work/due9" --dump-progress | grep -q '"GamePlay1_Mini": 1' && fail "the mini-game's key waits for its panel"
"$bin" --headless --data-dir "$work/due9" --scene GamePlay1 --seconds 1 >/dev/null 2>&1
progress=$("$bin" --data-dir "$work/due9" --dump-progress)
echo "$progress" | grep -q '"GamePlay1_Mini": 1' || fail "the next visit opens the mini-game's panel: $progress"

[ $failures -eq 0 ] && echo "all leaving runs passed"
exit $failures
