#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs every test. Tests that open a window run
# under a virtual X server, so this works on a machine with no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The sources keep the committed .clang-format (scripts/format.sh formats them).
bash scripts/format.sh --check
cmake --preset ci
cmake --build --preset ci
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset ci
fi
exec ctest --preset ci
