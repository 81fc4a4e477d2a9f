#!/usr/bin/env bash
# Runs the browser test against a browser build (scripts/web), in the machine's Chromium.
# Skips (77) where there is no build or no Chromium. puppeteer-core comes from the npm
# registry once, into the build folder, at the version of package-lock.json.
# Usage: tests/web/run.sh SITE_DIR [OUT_DIR]    (SITE_DIR: <web build>/game/site)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=${1:?usage: tests/web/run.sh SITE_DIR [OUT_DIR]}
out=${2:-}
chromium=${CHROMIUM:-$(command -v chromium || true)}
[ -f "$site/littlediver.wasm" ] || { echo "skipped: no browser build in $site (scripts/web --no-serve)"; exit 77; }
[ -n "$chromium" ] || { echo "skipped: chromium is not installed"; exit 77; }
command -v node >/dev/null && command -v npm >/dev/null || { echo "skipped: node and npm are needed"; exit 77; }

site=$(cd "$site" && pwd)
modules=$(cd "$site/../.." && pwd)/node
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" 2>/dev/null || [ ! -d "$modules/node_modules" ]; then
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$here/.npmrc" "$modules/"
  (cd "$modules" && npm ci --ignore-scripts --no-fund --no-audit >/dev/null)
fi
CHROMIUM=$chromium LD_WEB_NODE_MODULES=$modules/node_modules exec node "$here/browser-test.mjs" "$site" $out
