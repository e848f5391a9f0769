#!/usr/bin/env bash
# Formats the C++ sources kept in git with clang-format 14, as .clang-format says.
# Usage: scripts/format.sh [--check]
#   --check  changes nothing: lists the files that differ from their formatted text and exits 1
#            when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac
format=$(command -v clang-format-14 || true)
if [ -z "$format" ]; then
  echo "scripts/format.sh: clang-format-14 is missing (sudo apt-get install clang-format-14)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "$check" -eq 0 ]; then
  "$format" --style=file -i "${files[@]}"
  exit 0
fi
differ=0
for file in "${files[@]}"; do
  if ! "$format" --style=file "$file" | cmp -s - "$file"; then
    echo "$file"
    differ=1
  fi
done
exit "$differ"
