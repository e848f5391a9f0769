#!/usr/bin/env bash
# Builds the browser version (scripts/web.sh --build) and plays it in headless Chromium at a phone's
# viewport through the page's own input (tests/web/browser-test.mjs says what it checks).
# The screenshots (web-*.png) and figures.json go to build/web-test/.
# puppeteer-core comes from npm once, into the same cache folder as the libraries.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web.sh --build
cache=${PLK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/plinkora-web}
node_dir=$cache/node
# Under the cache's lock (scripts/web.sh): two checkouts installing at once would share one folder.
exec 9>"$cache/.lock"
flock 9
if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
  if ! command -v npm >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
  fi
  mkdir -p "$node_dir"
  npm install --prefix "$node_dir" --no-audit --no-fund --silent puppeteer-core@24
fi
flock -u 9
PLK_PUPPETEER=$node_dir/node_modules/puppeteer-core exec node tests/web/browser-test.mjs build/web build/web-test
