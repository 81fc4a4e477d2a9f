#!/usr/bin/env bash
# The more-games corner as a grown-up meets it, against a web server on this machine that
# the test starts: the button comes once the probe page answers, a wrong answer to the
# question opens nothing, the next question's right answer opens the list of the games
# but this one, and pressing a game hands its store page over. Screenshots of the
# question and of the list at two screen sizes; set LD_SHOT_DIR to keep them.
# Usage: moregames.sh PROGRAM
set -u
bin="$1"
command -v python3 >/dev/null 2>&1 || { echo "SKIP: the test server needs python3"; exit 77; }
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The site: the probe page, the list of four games (the second is this one, number 20)
# and their icons.
mkdir -p "$work/www/more_games" "$work/www/icons"
echo '<!doctype html><p>ld-test-probe</p>' > "$work/www/more_games/online.html"
python3 - "$work/www" <<'PY'
import json, struct, sys, zlib
www = sys.argv[1]
def png(path, back, front):
    # A round shape on a plain ground, 128 pixels square.
    rows = b""
    for y in range(128):
        row = b"\x00"
        for x in range(128):
            inside = (x - 64) ** 2 + (y - 64) ** 2 < 40 ** 2
            row += bytes(front if inside else back)
        rows += row
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 128, 128, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
png(www + "/icons/5.png", (0xE6, 0x9F, 0x00), (0xFF, 0xFF, 0xFF))
png(www + "/icons/20.png", (0x56, 0xB4, 0xE9), (0xFF, 0xFF, 0xFF))
png(www + "/icons/9.png", (0x00, 0x9E, 0x73), (0xF0, 0xE4, 0x42))
png(www + "/icons/11.png", (0xCC, 0x79, 0xA7), (0x00, 0x72, 0xB2))
games = [("5", "çizgi ışık", "https://store.test/five"), ("20", "Little Diver", "https://store.test/us"),
         ("9", "Şirin Balık", "https://store.test/nine"), ("11", "Gökkuşağı Denizi", "https://store.test/eleven")]
body = json.dumps([{"id": i, "name": n, "icon": "https://icons.test/icons/%s.png" % i, "android": a}
                   for i, n, a in games]).replace("/", "\\/")
open(www + "/more_games/more.php", "w").write(body)
PY
python3 -u -m http.server --bind 127.0.0.1 0 --directory "$work/www" > "$work/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "FAIL: the test server did not start: $(cat "$work/server.log")"; exit 1; }
origin="http://127.0.0.1:$port"

# One run of the menu from a fresh data folder that points the game at the server.
# Prints the object tree at the end; the debug log goes to $work/log.
n=0
run() { # script seconds size [extra options...]
  local script=$1 seconds=$2 size=$3
  shift 3
  n=$((n + 1))
  local data="$work/data$n"
  mkdir -p "$data"
  printf '{"probe": "%s/more_games/online.html", "marker": "ld-test-probe", "server": "%s"}' \
    "$origin" "$origin" > "$data/moregames.json"
  printf '%b' "$script" > "$work/script.txt"
  "$bin" --headless --data-dir "$data" --scene Menu --seed 3 --size "$size" --http-server "$origin" \
    --script "$work/script.txt" --seconds "$seconds" --log "$work/log" --dump-tree "$@" 2>/dev/null
}
shown() { echo "$1" | grep -q "^ *$2 \[Untagged\] on"; }

open_gate='at 1.0 tap-object MoreGamesButton\n'
for size in 1366x768 2048x1536; do
  # The button shows once the probe has answered.
  tree=$(run '' 0.5 "$size")
  shown "$tree" MoreGamesButton || fail "$size: the more-games button is not shown"

  # Which answer is wrong, and (after it) which is right: a run repeats frame for frame,
  # so the question at each tap is the same in every run.
  wrong=
  for k in 1 2 3; do
    tree=$(run "${open_gate}at 2.5 tap-object Answer$k\n" 3.2 "$size")
    if grep -qx Wrong "$work/log"; then
      wrong=$k
      shown "$tree" MoreGamesPanel && fail "$size: a wrong answer opened the list"
      shown "$tree" QuestionPanel && fail "$size: the question is still there after a wrong answer"
      break
    fi
  done
  [ -n "$wrong" ] || { fail "$size: no answer was wrong"; continue; }
  again="${open_gate}at 2.5 tap-object Answer$wrong\nat 3.5 tap-object MoreGamesButton\n"
  right=
  for k in 1 2 3; do
    tree=$(run "${again}at 5.0 tap-object Answer$k\n" 5.5 "$size")
    if shown "$tree" MoreGamesPanel; then
      right=$k
      break
    fi
  done
  [ -n "$right" ] || { fail "$size: no answer to the second question opened the list"; continue; }

  # The whole visit: wrong, then right, then the second game of the list.
  tree=$(run "${again}at 5.0 tap-object Answer$right\nat 6.0 tap-object 2\n" 6.5 "$size" \
           --screenshot-at 2.2 "$work/question-$size.png" --screenshot-at 5.8 "$work/games-$size.png")
  [ "$(grep -cx Wrong "$work/log")" = 1 ] || fail "$size: the wrong answer is not logged once"
  shown "$tree" MoreGamesPanel || fail "$size: the right answer did not open the list"
  entries=$(echo "$tree" | awk '/^ *Games \[/ { d = index($0, "G"); inside = 1; next }
    inside { if (index($0, $1) <= d) inside = 0; else if (index($0, $1) == d + 2) printf "%s ", $1 }')
  [ "$entries" = "0 2 3 " ] || fail "$size: the entries are '$entries', not '0 2 3 '"
  grep -qx 'Game Link ANDROID: "https://store.test/nine"' "$work/log" || fail "$size: the third game's link was not opened"
  for shot in question games; do
    [ -s "$work/$shot-$size.png" ] || fail "$size: no screenshot of the $shot"
  done
  if [ -n "${LD_SHOT_DIR:-}" ]; then
    mkdir -p "$LD_SHOT_DIR"
    cp "$work/question-$size.png" "$work/games-$size.png" "$LD_SHOT_DIR/"
  fi
done

# Without a server that answers, the button stays hidden and the menu runs on.
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
server=
tree=$(run '' 0.5 1366x768)
echo "$tree" | head -1 | grep -qx "scene Menu" || fail "the menu did not run without the server"
shown "$tree" MoreGamesButton && fail "the button shows with no server"

[ "$failures" -eq 0 ] || exit 1
echo "more games: all checks passed"
