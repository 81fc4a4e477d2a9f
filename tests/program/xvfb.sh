#!/usr/bin/env bash
# Runs one of the Xvfb scripts for CTest, or skips (77) on a machine without the tools
# it needs. Usage: xvfb.sh SCRIPT BUILD_DIR TOOL...
script=$1 build=$2
shift 2
for tool in "$@"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
export SDL_AUDIODRIVER=dummy
exec "$script" "$build"
