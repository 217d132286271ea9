#!/usr/bin/env bash
# Rewrites tests/golden/autoplay.jsonl from the current build, on purpose: run it only when a
# change of the game's outputs is meant, and read the diff before committing it. The run and
# its filter are the ones tests/e2e/GoldenTraceTest.cpp compares against.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target e2e_tests siptoss
SIPTOSS_WRITE_GOLDEN=1 build/release/tests/e2e_tests \
  --gtest_filter=GoldenTrace.ASeededAutoplayRunGivesTheStoredOutputs
git status --short -- tests/golden
git --no-pager diff --stat -- tests/golden
