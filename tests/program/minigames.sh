#!/usr/bin/env bash
# The three mini-games played through replays of the built game: the chest of a level
# whose game is still locked, the memory cards of the first area board by board, the
# sort game's drops and the endless swim's end and new start.
#
# With LD_SHOTS set to a folder, it also writes screenshots of each game in play and of
# its end at 1366x768, 2048x1536 and 2400x1080 there (they need the built art).
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shots="${LD_SHOTS:-}"
[ -z "$shots" ] || mkdir -p "$shots"

# A data folder with these preferences (JSON members) and nothing found.
progress() {
  local keys="${2:-}" review=""
  # A restore takes only the game's own keys: a review scene's are put into the store directly.
  case "$keys" in *Review*) review=$keys; keys="" ;; esac
  printf '{"prefs": {"Music": 1, "Sound": 1%s}, "hiddenObjects": null}\n' "${keys:+, $keys}" > "$work/p.json"
  "$bin" --data-dir "$1" --restore-progress "$work/p.json" >/dev/null
  [ -z "$review" ] || python3 - "$1/prefs.db" "{$review}" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for k, v in json.loads(sys.argv[2]).items():
    db.execute("insert or replace into prefs values (?, ?)", (k, v))
db.commit()
PY
}
# run DATA SCENE SIZE SCRIPT SECONDS [more options]: the tree at the end.
run() {
  local data=$1 scene=$2 size=$3 script=$4 secs=$5
  shift 5
  "$bin" --headless --seed 3 --data-dir "$data" --scene "$scene" --size "$size" --script "$script" \
    --seconds "$secs" --dump-tree "$@" 2>/dev/null
}
# The first line of an object in a tree, and its parts.
line() { grep -m1 -E "^ *$2 \[" <<<"$1"; }
shown() { line "$1" "$2" | grep -q "\] on "; }
# The middle of an object's rectangle: "x y".
middle() { line "$1" "$2" | awk '{for (i = 1; i <= NF; i++) if ($i == "rect") print int($(i+1) + $(i+3) / 2), int($(i+2) + $(i+4) / 2)}'; }
width() { line "$1" "$2" | awk '{for (i = 1; i <= NF; i++) if ($i == "rect") print $(i+3)}'; }
at() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a + b }'; }

# ---- a locked game ---------------------------------------------------------------------
# Two objects and nine fish, the key not stored: the chest pops both counters and the
# cards stay away.
progress "$work/locked" '"objectCount_GamePlay1": 2, "fishCount_GamePlay1": 9'
printf 'at 1.0 tap-object PlayGame\n' > "$work/chest.txt"
tree=$(run "$work/locked" GamePlay1 1366x768 "$work/chest.txt" 1.6)
shown "$tree" CardGame && fail "a locked card game opened"
for counter in ObjectCounter FishCounter; do
  grep -A4 -E "^ *$counter \[" <<<"$tree" | grep -q "Highlight \[Untagged\] on" || fail "the $counter did not pop"
done
tree=$(run "$work/locked" GamePlay1 1366x768 "$work/chest.txt" 3.0)
shown "$tree" CardGame && fail "the locked card game opened later"
shown "$tree" PauseButton || fail "the back button went away for a locked game"

# ---- memory cards ------------------------------------------------------------------------
# The replay is written board by board: each deal is read from the log of the replay so
# far (the log names the dealt cards, a pair after the other), then its pairs are tapped.
cards() {
  local size=$1 data="$work/cards$1"
  progress "$data" '"GamePlay1_Mini": 1, "GameCharacter": 1'
  script="$work/cards$size.txt"
  printf 'at 1.0 tap-object PlayGame\n' > "$script"
  t=1.0
  local dealt=0
  for n in 4 6 8 10; do
    run "$data" GamePlay1 "$size" "$script" "$(at $t 0.5)" --log "$work/cards.log" >/dev/null
    mapfile -t deal < <(grep '^Card' "$work/cards.log" | tail -n +$((dealt + 1)))
    [ ${#deal[@]} -eq $n ] || { fail "$size: board of $n dealt ${#deal[@]} cards"; return; }
    for ((i = 0; i < n; i++)); do
      [ "${deal[$i]##*-}" = $((i % 2)) ] || fail "$size: card $i of the board of $n logged as ${deal[$i]}"
    done
    dealt=$((dealt + n))
    for ((i = 0; i < n; i += 2)); do
      t=$(at $t 0.3); echo "at $t tap-object ${deal[$i]%-*}" >> "$script"
      t=$(at $t 0.2); echo "at $t tap-object ${deal[$((i + 1))]%-*}" >> "$script"
      t=$(at $t 0.6)
      mid=$t
    done
    t=$(at $t 0.6)
  done
  # Board 3 won: the cards turn back, then the try-again panel with time stopped.
  local end=$(at $t 1.0)
  a=$(run "$data" GamePlay1 "$size" "$script" "$end")
  b=$(run "$data" GamePlay1 "$size" "$script" "$(at $end 0.5)")
  shown "$a" miniGameTry || fail "$size: no try-again panel after the last board"
  [ "$a" = "$b" ] || fail "$size: time goes on under the try-again panel"
  if [ "$size" = 1366x768 ]; then
    # Play again deals board 3 anew; leave gives the level back.
    cp "$script" "$work/again.txt"
    echo "at $(at $end 0.2) tap-object PlayAgain" >> "$work/again.txt"
    tree=$(run "$data" GamePlay1 "$size" "$work/again.txt" "$(at $end 0.8)" --log "$work/again.log")
    [ "$(grep -c '^Card' "$work/again.log")" -eq 38 ] || fail "play again did not deal the last board anew"
    shown "$tree" miniGameTry && fail "the try-again panel stays after play again"
    shown "$tree" Board3 || fail "play again shows another board than the last"
    shown "$tree" PauseButton && fail "the back button shows during the game after play again"
    cp "$script" "$work/leave.txt"
    echo "at $(at $end 0.2) tap-object Leave" >> "$work/leave.txt"
    tree=$(run "$data" GamePlay1 "$size" "$work/leave.txt" "$(at $end 0.8)")
    shown "$tree" CardGame && fail "leave does not close the game"
    shown "$tree" PauseButton || fail "leave does not bring back the back button"
  fi
  if [ -n "$shots" ]; then
    # In play: the last board, a few pairs found and one card turned up.
    head -n -5 "$script" > "$work/mid.txt"
    run "$data" GamePlay1 "$size" "$work/mid.txt" "$(at $mid -1.3)" --screenshot "$shots/cards-play-$size.png" >/dev/null
    run "$data" GamePlay1 "$size" "$script" "$end" --screenshot "$shots/cards-end-$size.png" >/dev/null
  fi
}
for size in 1366x768 2048x1536 2400x1080; do
  [ -n "$shots" ] || [ $size = 1366x768 ] || continue
  cards $size
done

# ---- sorting -----------------------------------------------------------------------------
sortgame() {
  local size=$1 data="$work/sort$1"
  progress "$data" '"GamePlay2_Mini": 1'
  printf 'at 1.0 tap-object PlayGame\n' > "$work/sort.txt"
  local tree=$(run "$data" SortReview "$size" "$work/sort.txt" 1.5)
  shown "$tree" SortGame || { fail "$size: the sort game did not open"; return; }
  shown "$tree" FishController && fail "$size: the fish stay while the sort game shows"
  # drag FROM TO T: down on FROM, over to TO, up there (from T on, 0.4 s).
  drag() {
    read -r fx fy <<<"$(middle "$tree" "$1")"
    read -r tx ty <<<"$(middle "$tree" "$2")"
    echo "at $3 down $fx $fy"
    for k in 1 2 3 4; do echo "at $(at $3 0.0$((k * 2))) move $(((fx * (4 - k) + tx * k) / 4)) $(((fy * (4 - k) + ty * k) / 4))"; done
    echo "at $(at $3 0.1) move $tx $ty"
    echo "at $(at $3 0.3) up $tx $ty"
  }
  local s="$work/sort-$size.txt"
  cp "$work/sort.txt" "$s"
  drag Item0 SortItem0 2.0 >> "$s"   # on its own slot
  drag Item1 SortItem0 3.0 >> "$s"   # on another's slot
  # Over its own slot, then away again before the release.
  read -r fx fy <<<"$(middle "$tree" Item2)"
  read -r tx ty <<<"$(middle "$tree" SortItem2)"
  local away=$((ty - $(width "$tree" SortItem2) * 8 / 5))
  printf 'at 4.0 down %d %d\nat 4.1 move %d %d\nat 4.3 move %d %d\nat 4.5 move %d %d\nat 4.6 up %d %d\n' \
    $fx $fy $tx $ty $tx $ty $tx $away $tx $away >> "$s"
  t=$(run "$data" SortReview "$size" "$s" 2.45)
  [ "$(width "$t" Item0)" -gt 0 ] || fail "$size: the placed item vanished before it slid onto its slot"
  t=$(run "$data" SortReview "$size" "$s" 2.8)
  [ "$(width "$t" Item0)" = 0 ] || fail "$size: the item dropped on its own slot did not settle"
  t=$(run "$data" SortReview "$size" "$s" 3.9)
  [ "$(middle "$t" Item1)" = "$(middle "$tree" Item1)" ] || fail "$size: the item dropped elsewhere did not come back"
  t=$(run "$data" SortReview "$size" "$s" 5.3)
  [ "$(middle "$t" Item2)" = "$(middle "$tree" Item2)" ] || fail "$size: the item taken off its slot again did not come back"
  [ "$(width "$t" Item2)" -gt 0 ] || fail "$size: the item taken off its slot again was counted"
  # The other four on their slots: 0.36 s after the last release a new board.
  drag Item1 SortItem1 5.5 >> "$s"
  drag Item2 SortItem2 6.3 >> "$s"
  drag Item3 SortItem3 7.1 >> "$s"
  drag Item4 SortItem4 7.9 >> "$s"   # released at 8.2
  t=$(run "$data" SortReview "$size" "$s" 8.5)
  [ "$(width "$t" Item1)" = 0 ] || fail "$size: a new board came before the fifth item had settled"
  t=$(run "$data" SortReview "$size" "$s" 8.65)
  for i in 0 1 2 3 4; do
    [ "$(width "$t" Item$i)" -gt 0 ] || fail "$size: no new board after the fifth item (Item$i)"
    line "$t" SortItem$i >/dev/null || fail "$size: the new board has no slot for Item$i"
  done
  if [ -n "$shots" ]; then
    run "$data" SortReview "$size" "$s" 7.25 --screenshot "$shots/sort-play-$size.png" >/dev/null
    run "$data" SortReview "$size" "$s" 9.0 --screenshot "$shots/sort-newboard-$size.png" >/dev/null
  fi
}
for size in 1366x768 2048x1536 2400x1080; do
  [ -n "$shots" ] || [ $size = 1366x768 ] || continue
  sortgame $size
done

# ---- endless swimming ----------------------------------------------------------------------
endless() {
  local size=$1 data="$work/endless$1"
  progress "$data" '"EndlessReview_Mini": 1'
  local s="$work/endless-$size.txt"
  # Taps a steady beat that keeps the swimmer in the middle, past the first two rocks.
  printf 'at 1.0 tap-object PlayGame\n' > "$s"
  for t in 1.9 3.1 4.3 5.5 6.7; do echo "at $t tap 683 300" >> "$s"; done
  local tree=$(run "$data" EndlessReview "$size" "$s" 6.0 --log "$work/endless.log")
  line "$tree" GameArea >/dev/null || { fail "$size: the endless game did not start"; return; }
  grep -qx START "$work/endless.log" || fail "$size: no START in the log"
  [ "$(grep -cE '^ *BG \[' <<<"$tree")" -eq 2 ] || fail "$size: the sea bottom is not two parts"
  shown "$tree" miniGameTry && fail "$size: the steady beat did not keep the swimmer alive"
  # Then no more taps: it sinks to the sea floor, and the game is over.
  tree=$(run "$data" EndlessReview "$size" "$s" 10.5)
  shown "$tree" miniGameTry || fail "$size: sinking to the sea floor does not end the game"
  if [ "$size" = 1366x768 ]; then
    # Taps after the end move nothing; play again starts a new game.
    cp "$s" "$work/late.txt"
    for t in 10.6 10.8 11.0; do echo "at $t tap 683 200" >> "$work/late.txt"; done
    # (What the voice says goes on after the end: only the objects are compared.)
    local objects='/^sounds$/,$d'
    [ "$(run "$data" EndlessReview "$size" "$work/late.txt" 11.3 | sed "$objects")" = "$(sed "$objects" <<<"$tree")" ] ||
      fail "taps after the end moved something"
    cp "$s" "$work/again.txt"
    echo "at 10.6 tap-object PlayAgain" >> "$work/again.txt"
    t=$(run "$data" EndlessReview "$size" "$work/again.txt" 11.2 --log "$work/again.log")
    shown "$t" miniGameTry && fail "the try-again panel stays after play again"
    [ "$(grep -cx START "$work/again.log")" -eq 2 ] || fail "play again does not start a new game"
    [ "$(grep -cx STOP "$work/again.log")" -eq 1 ] || fail "play again does not end the old game"
    [ "$(grep -cE '^ *GameArea \[' <<<"$t")" -eq 1 ] || fail "play again leaves two game areas"
    # Tapping without pause rises into the surface: the game ends on top too.
    printf 'at 1.0 tap-object PlayGame\n' > "$work/up.txt"
    for t in $(seq 1.2 0.15 4.0); do echo "at $t tap 683 300" >> "$work/up.txt"; done
    shown "$(run "$data" EndlessReview "$size" "$work/up.txt" 4.5)" miniGameTry || fail "rising to the surface does not end the game"
    cp "$s" "$work/leave.txt"
    echo "at 10.6 tap-object Leave" >> "$work/leave.txt"
    t=$(run "$data" EndlessReview "$size" "$work/leave.txt" 11.2)
    line "$t" GameArea >/dev/null && fail "leave keeps the game area"
    shown "$t" PauseButton || fail "leave does not bring back the back button"
  fi
  if [ -n "$shots" ]; then
    run "$data" EndlessReview "$size" "$s" 4.6 --screenshot "$shots/endless-play-$size.png" >/dev/null
    run "$data" EndlessReview "$size" "$s" 10.5 --screenshot "$shots/endless-end-$size.png" >/dev/null
  fi
}
for size in 1366x768 2048x1536 2400x1080; do
  [ -n "$shots" ] || [ $size = 1366x768 ] || continue
  endless $size
done

[ $failures -eq 0 ] && echo "all mini-game replays passed"
exit $failures
