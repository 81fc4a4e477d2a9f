#!/usr/bin/env bash
# Headless screenshots of every screen at four shapes, to compare two builds byte for
# byte (run by hand):
#   bench/screens/shots.sh BUILD_DIR OUT_DIR
#   cmp -s A/x.png B/x.png, or: diff <(cd A && md5sum *.png) <(cd B && md5sum *.png)
# The journey runs from the splash into the first area as the girl, then taps around the
# reef (the diver meets fish, coins and hiding places); the other scenes are opened
# directly. Each run has a fresh data folder and a fixed seed.
set -eu
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
bin="$build/src/app/littlediver"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script="$work/journey.txt"
cp "$here/../../tests/program/journey.txt" "$script"
t=25
for xy in "1000 300" "300 600" "700 200" "1200 650" "200 150" "683 700" "900 500" "100 400"; do
  echo "at $t tap $xy" >> "$script"
  t=$((t + 3))
done

for size in 1024x768 1366x768 2048x1536 2400x1080; do
  shots=()
  for at in 1 3 5 8 12 21 25 28 31 34 37 40 43 46 49; do
    shots+=(--screenshot-at "$at" "$out/$size-journey-$at.png")
  done
  rm -rf "$work/d"
  "$bin" --headless --data-dir "$work/d" --seed 4 --size "$size" --script "$script" --seconds 50 "${shots[@]}" \
    > /dev/null 2>&1
  for scene in Menu CharacterChooser LevelChooser GamePlay1 GamePlay2 Aquarium Showcase; do
    rm -rf "$work/d"
    "$bin" --headless --data-dir "$work/d" --seed 7 --size "$size" --scene "$scene" --seconds 4 \
      --screenshot "$out/$size-$scene.png" > /dev/null 2>&1
  done
done
echo "$(ls "$out" | wc -l) screenshots in $out"
