#!/usr/bin/env bash
# The showcase screen at a laptop's, a tablet's and a large tablet's size: each headless
# run writes a screenshot of that size, the four corner images sit inside the screen at
# their margin from both edges, and a tap on the button's pixel presses it.
# Usage: showcase.sh PROGRAM
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The width and height of a PNG, from its header.
png_size() {
  local b
  read -ra b < <(od -An -tu1 -j16 -N8 "$1")
  echo $(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))x$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))
}

for size in 1366x768 1024x768 2732x1536; do
  shot="$work/showcase-$size.png"
  tree=$("$bin" --headless --data-dir "$work/d" --scene Showcase --size "$size" --frames 10 \
           --screenshot "$shot" --dump-tree 2>/dev/null) || fail "$size: the run failed"
  if [ -s "$shot" ]; then
    got=$(png_size "$shot")
    [ "$got" = "$size" ] || fail "$size: the screenshot is $got"
  else
    fail "$size: no screenshot"
  fi
  # The view is 15.36 world units high whatever the screen; a corner image is 1.6 units
  # square and keeps 0.3 units from both of its edges.
  w=${size%x*} h=${size#*x}
  bad=$(echo "$tree" | awk -v w="$w" -v h="$h" '
    $1 ~ /^Corner/ {
      gsub(/[(),]/, " "); x = $4; y = $5
      hw = 7.68 * w / h; hh = 7.68; half = 0.8; m = 0.3
      gx = ($1 ~ /Left$/) ? x - half + hw : hw - x - half
      gy = ($1 ~ /^CornerUp/) ? hh - y - half : y - half + hh
      if (gx < m - 0.01 || gx > m + 0.01 || gy < m - 0.01 || gy > m + 0.01) printf "%s is %g, %g from its edges; ", $1, gx, gy
      n++
    }
    END { if (n != 4) print "found " n " corner images" }')
  [ -z "$bad" ] || fail "$size: $bad"
done

# The button's centre, from the layout: 2.6 world units below the middle, 50 pixels a
# unit at 768 pixels high.
printf 'at 0.5 tap 683 514\n' > "$work/tap.txt"
tree=$("$bin" --headless --data-dir "$work/d" --scene Showcase --script "$work/tap.txt" --seconds 1 \
         --log "$work/tap.log" --dump-tree 2>/dev/null)
grep -qx "ShowcaseButton pressed 1" "$work/tap.log" || fail "a tap on the button's pixel presses it once"
echo "$tree" | grep -q "^    Pressed \[Untagged\] on" || fail "the pressed button shows its mark"

[ $failures -eq 0 ] && echo "all showcase runs passed"
exit $failures
