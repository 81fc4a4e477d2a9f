#!/usr/bin/env bash
# Runs web-fps.mjs against a browser build (default build-web/game/site) for SECONDS
# (default 20). Needs Chromium and the test's node modules (tests/web/run.sh installs
# them on its first run).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "${1:-$here/../../build-web/game/site}" && pwd)
modules=$(cd "$site/../.." && pwd)/node/node_modules
[ -d "$modules/puppeteer-core" ] || { echo "run tests/web/run.sh $site once first"; exit 1; }
LD_WEB_NODE_MODULES=$modules exec node "$here/web-fps.mjs" "$site" "${2:-20}"
