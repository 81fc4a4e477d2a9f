#!/usr/bin/env bash
# Every scene in a real window on a virtual X display, at a tablet's 1366x768 and at twice
# that (run by hand): scenebench's first-frame CPU and memory per scene, the menu against
# the splash's plan, and the whole run's largest resident memory.
#   bench/scenebench/window.sh [BUILD_DIR] [STAY_SECONDS]
set -eu
build=${1:-build}
stay=${2:-3}
bin="$build/bench/scenebench/scenebench"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for size in 1366x768 2732x1536; do
  w=${size%x*}
  h=${size#*x}
  xvfb-run -a -s "-screen 0 $((w + 64))x$((h + 64))x24" "$bin" --size "$size" --stay "$stay"
done
