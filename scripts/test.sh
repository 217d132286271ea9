#!/usr/bin/env bash
# Set up, check the formatting (scripts/format-check.sh), build and run every test: the release
# build, then the address and undefined-behaviour sanitizer build, in a private Xvfb; and the
# web build played in headless Chromium. The web
# build (its libraries come from a cache that outlives the run) is made while the desktop suites
# run, and played once they are done, so that its real-time checks have the machine to themselves.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/web-setup.sh
format=passed
scripts/format-check.sh || format=FAILED
mkdir -p build
web_log=build/web-build.log
# At a low priority: the desktop suites' real-time checks come first.
nice -n 15 scripts/web-build.sh >"$web_log" 2>&1 &
web_build=$!
trap 'kill $web_build 2>/dev/null || true' EXIT

desktop=passed
scripts/sanitize.sh release asan || desktop=FAILED

web=passed
echo "=== web (desktop done at $SECONDS s)"
if ! wait "$web_build"; then
  web=FAILED
  tail -40 "$web_log"
  echo "=== web build: FAILED (log: $web_log)"
elif ! command -v chromium >/dev/null; then
  echo "=== web: Chromium is missing (scripts/web-setup.sh installs it); the browser test did not run"
else
  echo "=== web build done at $SECONDS s; the browser test"
  if node tests/web/browser-test.mjs build/web/site; then
    echo "=== web: passed"
  else
    web=FAILED
    echo "=== web: FAILED (screenshots: build/web/browser-test)"
  fi
fi
trap - EXIT
echo "format: $format, desktop: $desktop, web: $web ($SECONDS s)"
[ "$format" = passed ] && [ "$desktop" = passed ] && [ "$web" = passed ]
