#!/usr/bin/env bash
# Makes the README's screenshots with the game's own --screenshot, headless (drawn offscreen with
# OpenGL ES): the menu a moment after a first launch, and a run played by the built-in bot.
# Usage: scripts/screenshots.sh [path to plinkora]   (default: the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/plinkora}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p docs
"$game" --headless --size 540x1170 --seconds 3 --data-dir "$data/menu" --screenshot docs/menu.png
"$game" --headless --size 540x1170 --autoplay --seed 4 --seconds 30 --data-dir "$data/run" \
  --screenshot docs/run.png
