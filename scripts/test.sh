#!/usr/bin/env bash
# Set up, build and run every test: the release build, then the address and
# undefined-behaviour sanitizer build. Starts a private Xvfb for the tests that open a window.
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/sanitize.sh release asan
