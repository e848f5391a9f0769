#!/usr/bin/env bash
# How hard the game is for a person: the bot plays as one (--autoplay human: a reaction time of
# about a quarter of a second, taps a little off, only what is on screen seen), one run from each
# start level for each seed, headless, until the run ends in game over (no video, so no revive).
# Prints a Markdown table: per start level, the median hits per run, the share of runs lasting
# past 30 s, the median run length, and how many runs were still going at the cap.
# Usage: scripts/difficulty.sh [path to plinkora] [jobs]   (default: the release build, all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/release/app/plinkora}")
jobs=${2:-$(nproc)}
levels=(5 8 10 13 20 30)
seeds=$(seq 1 20)
# Runs still going after ten minutes are stopped there (and counted).
cap=600
# A fixed local clock: the free gift's state, and so the menu, is the same in every run.
clock=638000000000000000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: a returning player (no how-to-play, no launch wait) at the start level, stored before
# the game starts; prints "LEVEL SEED HITS SECONDS STATE".
run() {
  local level=$1 seed=$2 dir="$work/$1-$2"
  "$game" --headless --frames 1 --data-dir "$dir" --cache-dir "$dir/cache" --clock "$clock" \
    > /dev/null
  sqlite3 "$dir/prefs.sqlite3" "INSERT OR REPLACE INTO prefs VALUES ('Level', $level), \
    ('TotalTimesGamePlayed', 1), ('CanPlay', 1);"
  "$game" --headless --autoplay human --ads none --runs 1 --seconds "$cap" --seed "$seed" \
    --data-dir "$dir" --cache-dir "$dir/cache" --clock "$clock" --dump-state "$dir/state.json" \
    > /dev/null
  python3 - "$level" "$seed" "$dir/state.json" << 'EOF'
import json, sys
s = json.load(open(sys.argv[3]))
print(sys.argv[1], sys.argv[2], s["hitsIn1Run"], round(s["time"], 2), s["gameState"])
EOF
}
export -f run
export game work cap clock

for level in "${levels[@]}"; do
  for seed in $seeds; do echo "$level $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'run "$0" "$1"' > "$work/runs.txt"

python3 - "$work/runs.txt" "$cap" << 'EOF'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    level, seed, hits, seconds, state = line.split()
    runs.setdefault(int(level), []).append((int(hits), float(seconds), state))
print("| start level | runs | median hits per run | runs past 30 s | median run (s) | "
      "still going at %s s |" % sys.argv[2])
print("|---|---|---|---|---|---|")
for level in sorted(runs):
    r = runs[level]
    past = sum(1 for _, s, _ in r if s > 30.0)
    going = sum(1 for _, _, state in r if state != "Over")
    print("| %d | %d | %g | %d%% | %.1f | %d |" % (
        level, len(r), statistics.median(h for h, _, _ in r), round(100 * past / len(r)),
        statistics.median(s for _, s, _ in r), going))
EOF
