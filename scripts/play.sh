#!/usr/bin/env bash
# Set up, build and launch the game in its window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target siptoss
exec build/release/siptoss "$@"
