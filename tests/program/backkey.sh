#!/usr/bin/env bash
# The platform's back key wherever the back button has been put away: it presses the
# closer of what put it away (an open panel, the aquarium's lowered shelf, a mini-game),
# so no screen is left without a way back.
#   backkey.sh PROGRAM PROGRESS.json
set -u
bin="$1"
progress="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

n=0
# tree SCENE SECONDS SCRIPT: the object tree at the end of a checked run from the progress.
tree() {
  n=$((n + 1))
  mkdir -p "$work/d$n"
  "$bin" --data-dir "$work/d$n" --restore-progress "$progress" || fail "restoring $progress"
  printf '%b' "$3" >"$work/s$n.txt"
  "$bin" --headless --data-dir "$work/d$n" --scene "$1" --seconds "$2" --script "$work/s$n.txt" --invariants \
    --dump-tree 2>"$work/e$n.txt"
  [ $? -eq 0 ] || fail "$1 with '$3' ended badly: $(grep littlediver "$work/e$n.txt")"
}

# scene | script | the line (name [tag] on|off) to find at 6 s
cases=(
  "GamePlay1|at 1 back\n|pausePanel [Untagged] on"
  "GamePlay1|at 1 back\nat 2 back\n|pausePanel [Untagged] off"
  "GamePlay1|at 1 back\nat 2 back\n|PauseButton [BackButton] on"
  "Aquarium|at 1 tap-object ShelfTab\n|BackButton [BackButton] off"
  "Aquarium|at 1 tap-object ShelfTab\nat 3 back\n|BackButton [BackButton] on"
  "Aquarium|at 1 back\nat 2 back\n|pausePanel [Untagged] off"
  "GamePlay1|at 1 tap-object PlayGame\n|CardGame [Untagged] on"
  "GamePlay1|at 1 tap-object PlayGame\nat 3 back\n|CardGame [Untagged] off"
  "GamePlay1|at 1 tap-object PlayGame\nat 3 back\n|PauseButton [BackButton] on"
  "GamePlay2|at 1 tap-object PlayGame\nat 3 back\n|SortGame [Untagged] off"
)
for c in "${cases[@]}"; do
  IFS='|' read -r scene script want <<<"$c"
  got=$(tree "$scene" 6 "$script")
  echo "$got" | grep -qF " $want (" || fail "$scene after '$script': no '$want' in
$(echo "$got" | grep -F "${want%% *} " | head -3)"
done

[ $failures -eq 0 ] && echo "the back key closes what hides the back button"
exit $((failures > 0))
