#!/usr/bin/env bash
# Checks that every C++ file of the repository is as clang-format 14 writes it with the
# repository's .clang-format; names the files that differ. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ] || ! "$format" --version | grep -q 'version 14\.'; then
  echo "clang-format 14 is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
count=$(git ls-files -- '*.cpp' '*.h' | wc -l)
report=$(git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$format" --dry-run --Werror 2>&1) && status=0 || status=$?
if [ "$status" -ne 0 ]; then
  echo "Not formatted (clang-format -i FILE mends one):" >&2
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u >&2 || echo "$report" >&2
  exit 1
fi
echo "format: $count C++ files as clang-format 14 writes them"
