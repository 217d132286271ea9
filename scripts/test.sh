#!/usr/bin/env bash
# Set up, build and run every test. Starts a private Xvfb for the tests that open a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :97 -screen 0 1024x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:97
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  sleep 1
fi
ctest --preset release
