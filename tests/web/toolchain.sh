#!/usr/bin/env bash
# Builds ShimCheck.cpp with the browser build's compiler and the library pieces it
# supplies itself, and runs it under node. Skips (77) where emscripten is not installed.
# Usage: tests/web/toolchain.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=${1:?usage: toolchain.sh SOURCE_DIR WORK_DIR}
work=${2:?usage: toolchain.sh SOURCE_DIR WORK_DIR}
command -v em++ >/dev/null && command -v node >/dev/null || { echo "skipped: emscripten (em++) and node are needed"; exit 77; }
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$work"
em++ -std=c++20 -O1 -Wall -Wextra -isystem "$src/src/platform/web/include" "$src/tests/web/ShimCheck.cpp" \
  -sENVIRONMENT=node -sSINGLE_FILE=1 -o "$work/shimcheck.js"
exec node "$work/shimcheck.js"
