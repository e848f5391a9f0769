#!/usr/bin/env bash
# Builds with the address and undefined-behaviour sanitizers (the sanitize preset) and runs every
# test under them; the first report fails the run. CC/CXX choose the compiler (gcc by default;
# CC=clang CXX=clang++ with a fresh build/sanitize for clang). Not part of the CI run: it takes
# several times as long. Leak checking is off: the GL driver leaks as it is unloaded, from code
# that no longer has a name for a suppression to match.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset sanitize
cmake --build --preset sanitize
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset sanitize "$@"
fi
exec ctest --preset sanitize "$@"
