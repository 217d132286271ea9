#!/usr/bin/env bash
# Rewrites the stored pictures of tests/game/screens from the current build, on purpose: run it
# only when a visible change is meant, and look at the new pictures before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target game_tests
SIPTOSS_WRITE_SCREENS=1 build/release/tests/game_tests --gtest_filter='ScreenPixels.*'
git status --short -- tests/game/screens
