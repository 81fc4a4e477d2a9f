#!/usr/bin/env bash
# Runs the program as a user or a reviewer would: bad command lines, a replayed visit to
# the first area, the same replay twice, leaving the level through the pause panel.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Bad command lines and scripts exit 2 before running.
"$bin" --bogus >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown option must exit 2"
"$bin" --size 12 >/dev/null 2>&1; [ $? -eq 2 ] || fail "a bad size must exit 2"
printf 'at 0 tap 1 2\nat 1 wobble\n' > "$work/bad.txt"
out=$("$bin" --headless --data-dir "$work/d0" --script "$work/bad.txt" --frames 1 2>&1); rc=$?
[ $rc -eq 2 ] || fail "a malformed script must exit 2 (got $rc)"
echo "$out" | grep -q "line 2" || fail "the script error names its line: $out"
"$bin" --headless --data-dir "$work/d0" --scene NoSuchScene --frames 1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown scene must exit 2"

# A replayed visit: the same seed, size and script give the same run.
cat > "$work/visit.txt" <<'SCRIPT'
at 0.5 tap 900 300
at 2.0 tap 300 600
at 3.0 down 700 400
at 3.2 move 760 420
at 3.4 up 760 420
at 4.5 tap 683 384
SCRIPT
run() { "$bin" --headless --data-dir "$1" --scene GamePlay1 --seed 5 --script "$work/visit.txt" --frames 420 --dump-tree 2>/dev/null; }
a=$(run "$work/d1"); b=$(run "$work/d2")
[ -n "$a" ] || fail "the replay printed no tree"
[ "$a" = "$b" ] || fail "two runs with one seed and script differ"
echo "$a" | head -1 | grep -qx "scene GamePlay1" || fail "the tree starts with the scene's name"
echo "$a" | grep -q "Player \[Player\] on" || fail "the diver is in the tree"
echo "$a" | sed -n '/^persistent$/,$p' | grep -q "^SoundAndMusic" || fail "the audio object survives scene changes"
c=$("$bin" --headless --data-dir "$work/d3" --scene GamePlay1 --seed 6 --script "$work/visit.txt" --frames 420 --dump-tree 2>/dev/null)
[ "$a" != "$c" ] || fail "another seed scatters the fish differently"

# Leaving the level through the pause panel loads the level chooser after the loading screen.
cat > "$work/leave.txt" <<'SCRIPT'
at 1.0 tap-object PauseButton
at 1.5 tap-object Leave
SCRIPT
early=$("$bin" --headless --data-dir "$work/d4" --scene GamePlay1 --script "$work/leave.txt" --seconds 3.4 --dump-tree 2>/dev/null | head -1)
[ "$early" = "scene GamePlay1" ] || fail "still in the level while the loading screen shows (got '$early')"
late=$("$bin" --headless --data-dir "$work/d4" --scene GamePlay1 --script "$work/leave.txt" --seconds 3.7 --dump-tree 2>/dev/null | head -1)
[ "$late" = "scene LevelChooser" ] || fail "the level chooser is loaded two seconds after leaving (got '$late')"

# From the splash, with no scene named: menu, the girl, the first area's page and the
# story's taps end in the first area, with the girl stored.
here=$(cd "$(dirname "$0")" && pwd)
where=$("$bin" --headless --data-dir "$work/d5" --script "$here/journey.txt" --seconds 23 --dump-tree 2>/dev/null | head -1)
[ "$where" = "scene GamePlay1" ] || fail "the journey from the splash reaches the first area (got '$where')"
progress=$("$bin" --data-dir "$work/d5" --dump-progress)
echo "$progress" | grep -q '"GameCharacter": 1' || fail "the journey stores the girl: $progress"
echo "$progress" | grep -q '"Music": 1' || fail "the first menu switches the music on: $progress"
echo "$progress" | grep -q '"Sound": 1' || fail "the first menu switches the sound on: $progress"

# Touching a swimming fish through a replay discovers it once: a second touch, and a
# touch in a later visit, count nothing more.
printf 'at 2.0 tap-object Fish8(Clone)\nat 9.0 tap-object Fish8(Clone)\n' > "$work/fish.txt"
for visit in 1 2; do
  "$bin" --headless --data-dir "$work/d7" --scene GamePlay1 --seed 0 --script "$work/fish.txt" --seconds 10 >/dev/null 2>&1
done
progress=$("$bin" --data-dir "$work/d7" --dump-progress)
echo "$progress" | grep -q '"fish8": "OK"' || fail "the touched fish is stored as discovered: $progress"
echo "$progress" | grep -q '"fishCount_GamePlay1": 1' || fail "the fish counts once: $progress"

# The music switch, turned off on the menu, is still off after the program starts again.
printf 'at 1.0 tap-object MusicButton\n' > "$work/music.txt"
"$bin" --headless --data-dir "$work/d6" --scene Menu --script "$work/music.txt" --seconds 1.5 >/dev/null 2>&1
"$bin" --headless --data-dir "$work/d6" --scene Menu --seconds 0.5 >/dev/null 2>&1
progress=$("$bin" --data-dir "$work/d6" --dump-progress)
echo "$progress" | grep -q '"Music": 0' || fail "the music stays off after a restart: $progress"
echo "$progress" | grep -q '"Sound": 1' || fail "the sound stays on: $progress"

# A child who taps and swipes anywhere, fast and slow, for three minutes from the splash:
# whatever screens that reaches, the program keeps running and ends cleanly.
for seed in 1 2; do
  RANDOM=$seed
  t=500 # milliseconds
  : > "$work/monkey.txt"
  while [ $t -lt 180000 ]; do
    x=$((RANDOM % 1366)) y=$((RANDOM % 768))
    if [ $((RANDOM % 5)) -eq 0 ]; then
      dx=$((RANDOM % 161 - 80))
      printf 'at %d.%03d down %d %d\nat %d.%03d move %d %d\nat %d.%03d up %d %d\n' \
        $((t / 1000)) $((t % 1000)) $x $y $(((t + 17) / 1000)) $(((t + 17) % 1000)) $(((x + dx + 1366) % 1366)) $y \
        $(((t + 34) / 1000)) $(((t + 34) % 1000)) $(((x + dx + 1366) % 1366)) $y >> "$work/monkey.txt"
    else
      printf 'at %d.%03d tap %d %d\n' $((t / 1000)) $((t % 1000)) $x $y >> "$work/monkey.txt"
    fi
    t=$((t + 50 + RANDOM % 900))
  done
  out=$("$bin" --headless --data-dir "$work/m$seed" --seed $seed --script "$work/monkey.txt" --seconds 180 --dump-tree 2>/dev/null)
  rc=$?
  [ $rc -eq 0 ] || fail "random taps (seed $seed) ended the program with $rc"
  echo "$out" | head -1 | grep -q '^scene ' || fail "random taps (seed $seed): no tree at the end"
done

# A run leaves its progress readable.
"$bin" --data-dir "$work/d1" --dump-progress | grep -q '"prefs"' || fail "--dump-progress prints the progress"

[ $failures -eq 0 ] && echo "all program runs passed"
exit $failures
