#!/usr/bin/env bash
# Sets up, builds the optimised game and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --target plinkora
exec ./build/release/app/plinkora "$@"
