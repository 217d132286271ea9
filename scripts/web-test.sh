#!/usr/bin/env bash
# Builds the game for the web and plays it in headless Chromium (tests/web/browser-test.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-build.sh
exec node tests/web/browser-test.mjs build/web/site
