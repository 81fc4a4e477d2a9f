# shellcheck shell=bash
# Shared by the Xvfb scripts (sourced, not run): reading a --dump-tree, and waiting on
# files and windows with a deadline.

# The window pixel "X Y" (top-left origin) of the first active object named NAME in a
# --dump-tree, where a replay's tap-object would tap it, for a WxH screen; nothing when
# there is no such object. Usage: tree_pixel NAME W H < tree
# As the engine looks objects up: depth first, the scene before the persistent objects,
# nothing below an inactive object; the main camera is the first active object tagged
# "MainCamera", and the view is 15.36 world units high.
tree_pixel() {
  awk -v want="$1" -v w="$2" -v h="$3" '
    NR == 1 { next }                         # "scene NAME"
    /^persistent$/ { skip = -1; next }
    {
      line = $0
      depth = 0
      while (substr(line, 1, 2) == "  ") { line = substr(line, 3); depth++ }
      if (skip >= 0 && depth > skip) next    # below an inactive object
      skip = -1
      p = length(line); while (p > 0 && substr(line, p, 2) != " (") p--
      split(substr(line, p + 2), c, /[,)] */)
      head = substr(line, 1, p - 1)          # name [tag] on|off
      on = head ~ / on$/
      sub(/ (on|off)$/, "", head)
      t = length(head); while (t > 0 && substr(head, t, 2) != " [") t--
      name = substr(head, 1, t - 1)
      tag = substr(head, t + 2, length(head) - t - 2)
      if (!on) { skip = depth; next }
      if (tag == "MainCamera" && !cam) { cam = 1; cx = c[1]; cy = c[2] }
      if (name == want && !found) { found = 1; ox = c[1]; oy = c[2] }
    }
    END {
      if (!found) exit 1
      ppu = h / (2 * 7.68)
      x = (ox - cx) * ppu + w / 2
      y = h - ((oy - cy) * ppu + h / 2)
      printf "%d %d\n", (x < 0 ? x - 0.5 : x + 0.5), (y < 0 ? y - 0.5 : y + 0.5)
    }'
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
