# shellcheck shell=bash
# Shared by the Xvfb scripts (sourced, not run): where an object shows in a --dump-tree,
# and waiting on files and windows with a deadline.

# The window pixel "X Y" (top-left origin) at the centre of the first object named NAME
# that shows on screen in a --dump-tree: the first, in the tree's order, whose line ends in
# its rectangle "rect X Y W H" (only objects that are shown have one); nothing, and a
# failure, when there is none. Usage: tree_pixel NAME < tree
tree_pixel() {
  awk -v want="$1" '
    NR == 1 || /^persistent$/ { next }          # "scene NAME", the persistent objects header
    !/ rect -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+$/ { next }
    {
      head = $0
      sub(/^ +/, "", head)
      if (!match(head, / \[[^]]*\] (on|off) \(/)) next
      if (substr(head, 1, RSTART - 1) != want) next
      printf "%d %d\n", $(NF - 3) + int($(NF - 1) / 2), $(NF - 2) + int($NF / 2)
      found = 1
      exit
    }
    END { exit !found }'
}

# Waits until FILE exists; gives up after SECONDS or as soon as process PID has ended.
# Usage: wait_for_file FILE SECONDS PID
wait_for_file() {
  local deadline=$((SECONDS + $2))
  while [ ! -e "$1" ]; do
    kill -0 "$3" 2>/dev/null || return 1
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.02
  done
}

# The id of the program's visible window, once it is there (at most SECONDS).
# Usage: wait_for_window SECONDS
wait_for_window() {
  timeout "$1" xdotool search --sync --onlyvisible --name "Little Diver" 2>/dev/null | head -1
}

# A press and a release at a window pixel, a few frames apart, as a finger would.
# Usage: click_at WINDOW X Y
click_at() {
  xdotool mousemove --window "$1" "$2" "$3" mousedown 1 sleep 0.08 mouseup 1
}
