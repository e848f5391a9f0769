#!/usr/bin/env bash
# Makes the screenshots in docs/ with the game's own --screenshot, headless (drawn offscreen with
# OpenGL ES): a run played by the built-in bot, and the menu, a run and game over at four shapes.
# The shop, every modal panel and game over at five screen shapes go to docs/panels/.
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

# Each modal panel as a player opens it, with videos to watch, at two phones, a landscape monitor, a
# squarish window and a small one: docs/panels/NAME-WxH.png. A store is seeded where the panel
# needs one: a returning player with 20 diamonds, the rate prompt due, or a sign-in at the last launch.
mkdir -p docs/panels
seed() {  # seed DIR KEY=VALUE...
  mkdir -p "$1"
  local sql="CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
  local dir=$1 pair
  shift
  for pair in "$@"; do sql+="INSERT OR REPLACE INTO prefs VALUES ('${pair%%=*}', ${pair#*=});"; done
  sqlite3 "$dir/prefs.sqlite3" "$sql"
}
death="2.5 press PlayButton|3.0 press HowToPlayCloseButton|5.0 tap|7.0 tap|9.0 tap|10.0 tap|10.25 tap"
death+="|10.5 tap|10.75 tap"
panel() {  # panel NAME SECONDS SCRIPT ADS [KEY=VALUE...]
  local name=$1 seconds=$2 script=$3 ads=$4 size
  shift 4
  for size in 540x1170 1080x2340 1920x1080 900x700 320x480; do
    local dir="$data/panel-$name-$size"
    if [ $# -gt 0 ]; then seed "$dir" CanPlay=1 TotalTimesGamePlayed=3 "$@"; fi
    tr '|' '\n' <<< "$script" > "$data/panel-$name-$size.txt"
    "$game" --headless --ads "$ads" --size "$size" --seed 1 --seconds "$seconds" --data-dir "$dir" \
      --script "$data/panel-$name-$size.txt" --screenshot "docs/panels/$name-$size.png"
  done
}
# The shop itself, its equip note shown (the circle pressed).
panel shop 2.4 "0.5 press ShopButton|1.5 press ShopItemCircle" ready
panel shop-confirm 2.4 "0.5 press ShopButton|1.5 press ShopItemSquare" ready Diamond=20
panel not-enough-diamonds 2.4 "0.5 press ShopButton|1.5 press ShopItemSquare" ready
panel not-enough-level 2.4 "0.5 press ShopButton|1.5 press ShopItemPentagon" ready
panel revive 12.5 "$death" ready
panel video 13.5 "$death|12.5 press ReviveVideoButton" ready
panel earn-double 14.5 "$death|12.5 press ReviveCloseButton" ready
panel gift-received 2.4 "1.0 clock 21600|1.5 press GiftButton" ready
panel rate 2.0 "" ready TimesGamePlayed=8 TotalTimesGamePlayed=8
panel leaderboard 2.0 "0.5 press LeaderboardButton" ready LeaderboardEnabled=1
panel credits 2.4 "1.0 press CreditsButton" ready
panel game-over 12.9 "$death" none

# The course's look, docs/look/: a run mid-hop at a phone and a landscape monitor in four colour
# themes (each start level and seed draws its own: boxes, trampolines, bobbing spikes, spiked
# walls), the trail of a hop, the first second of a burst with its flame and the walls' shards,
# and a death on a spiked wall frame by frame (death-N.png: the flash, the shards flying, falling).
mkdir -p docs/look
look() {  # look NAME SIZE SEED SCRIPT KEY=VALUE...
  local name=$1 size=$2 seedValue=$3 script=$4 dir="$data/look-$1-$2"
  shift 4
  seed "$dir" CanPlay=1 TotalTimesGamePlayed=3 "$@"
  tr '|' '\n' <<< "0.5 press PlayButton|$script" > "$dir.txt"
  "$game" --headless --ads none --size "$size" --seed "$seedValue" --seconds 6 --data-dir "$dir" \
    --script "$dir.txt"
}
for size in 540x1170 1920x1080; do
  for theme in "5 4" "8 3" "11 6" "14 2"; do
    set -- $theme
    look "run-level$1" "$size" "$2" "2.5 tap|3.1 screenshot docs/look/run-level$1-$size.png" \
      Level="$1"
  done
  look trail "$size" 4 "2.5 tap|3.0 screenshot docs/look/trail-$size.png" Level=5
  look burst "$size" 2 "1.2 screenshot docs/look/burst-$size.png" BurstMode=1 Level=6
done
shots=""
frame=0
for at in 3.92 3.97 4.05 4.2; do
  shots+="|$at screenshot docs/look/death-$((++frame)).png"
done
look death 540x1170 3 "2.5 tap$shots" Level=14
