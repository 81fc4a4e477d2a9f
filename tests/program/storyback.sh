#!/usr/bin/env bash
# The back key (Escape, the phone's back button) presses the back button the child sees:
# over the level chooser the picture story has its own, which leaves the story for the
# chooser; on the chooser alone it leads to the menu.
# Usage: storyback.sh PROGRAM
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME SECONDS SCRIPT-LINES...: the tree at the end of a run on the level chooser.
run() {
  local name=$1 secs=$2
  shift 2
  printf '%s\n' "$@" > "$work/$name.txt"
  "$bin" --headless --data-dir "$work/$name" --scene LevelChooser --script "$work/$name.txt" --seconds "$secs" \
    --dump-tree 2>/dev/null
}

tree=$(run story 3 "at 1.0 tap-object AreaPage1" "at 1.5 tap-object StoryTap" "at 2.0 back")
[ "$(echo "$tree" | head -1)" = "scene LevelChooser" ] || fail "the back key on the story stays on the chooser"
echo "$tree" | grep -q '^Story \[Untagged\] off' || fail "the back key on the story hides the story"

tree=$(run story_open 3 "at 1.0 tap-object AreaPage1" "at 1.5 tap-object StoryTap")
echo "$tree" | grep -q '^Story \[Untagged\] on' || fail "without the back key the story stays open"

tree=$(run chooser 4 "at 1.0 back")
[ "$(echo "$tree" | head -1)" = "scene Menu" ] || fail "the back key on the chooser leads to the menu"

[ $failures -eq 0 ] && echo "all back key runs passed"
exit $failures
