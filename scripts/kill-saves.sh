#!/usr/bin/env bash
# Kills the headless game with SIGKILL KILLS times (default 200) at random moments while it
# plays short runs that each end in a save, and checks after every kill that the saved record
# is whole and no banked money was lost.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-200}
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target siptoss e2e_tests
SIPTOSS_KILLS=$kills build/release/tests/e2e_tests --gtest_filter='FieldFaultKill.*'
