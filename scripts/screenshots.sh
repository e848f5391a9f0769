#!/usr/bin/env bash
# Makes the screenshots in docs/ with the game's own --screenshot, headless (drawn offscreen with
# OpenGL ES): a run played by the built-in bot, and the menu, a run and game over at four shapes.
# Usage: scripts/screenshots.sh [path to plinkora]   (default: the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/plinkora}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p docs
"$game" --headless --size 540x1170 --autoplay --seed 4 --seconds 30 --data-dir "$data/run" \
  --screenshot docs/run.png
# The menu, a run and game over at four screen shapes: two phones, a landscape monitor and a small
# squarish window. The run and game over come from one scripted run that dies (no video, so no
# revive offer).
for size in 540x1170 1080x2340 1920x1080 900x700; do
  "$game" --headless --size "$size" --seconds 3 --data-dir "$data/menu-$size" \
    --screenshot "docs/menu-$size.png"
  printf '%s\n' "2.5 press PlayButton" "3.0 press HowToPlayCloseButton" "5.0 tap" \
    "6.5 screenshot docs/run-$size.png" "7.0 tap" "9.0 tap" "10.0 tap" "10.25 tap" "10.5 tap" \
    "10.75 tap" > "$data/shapes-$size.txt"
  "$game" --headless --ads none --size "$size" --seed 1 --seconds 12.9 \
    --data-dir "$data/over-$size" --script "$data/shapes-$size.txt" \
    --screenshot "docs/over-$size.png"
done
# A run that ends (no video, so no revive offer), then the restart: the frame 0.1 s after the press
# shows the new menu coming up out of the fade.
printf '%s\n' "2.5 press PlayButton" "3.0 press HowToPlayCloseButton" "5.0 tap" "7.0 tap" "9.0 tap" \
  "10.0 tap" "10.25 tap" "10.5 tap" "10.75 tap" "13.0 press RestartButton" \
  "13.1 screenshot docs/restart-fade.png" > "$data/restart.txt"
"$game" --headless --ads none --size 540x1170 --seed 1 --seconds 13.2 --data-dir "$data/restart" \
  --script "$data/restart.txt"
