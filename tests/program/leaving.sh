#!/usr/bin/env bash
# Leaving the first area while a panel is due. The touched fish's recorded line (about
# six seconds, for the boy) ends during the loading screen; the due panel must neither open there (it
# would pause the load for ever) nor be lost: the mini-game's panel comes at the start of
# the next visit. Needs the voices, which set how long the fish talks.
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
printf 'at 2.0 tap-object Fish8(Clone)\nat 6.6 tap-object PauseButton\nat 6.8 tap-object Leave\n' > "$work/due.txt"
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
