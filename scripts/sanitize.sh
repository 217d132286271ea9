#!/usr/bin/env bash
# Builds and runs the whole suite plainly and under each sanitizer (release, asan with
# undefined-behaviour checks, tsan), in a private Xvfb. Names the presets that failed. Each
# window test starts an Xvfb of its own (tests/engine/SdlTestWindow.h); here one that cannot
# open a window fails instead of skipping.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ $# -gt 0 ]; then presets=("$@"); else presets=(release asan tsan); fi
if [ -z "${DISPLAY:-}" ]; then
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
  for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -dc 0-9 <"$display_file")"
fi
export SIPTOSS_REQUIRE_DISPLAY=1
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for preset in "${presets[@]}"; do
  echo "=== $preset"
  start=$SECONDS
  if cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" && built=$SECONDS &&
     ctest --preset "$preset" --output-log "build/$preset/ctest.log"; then
    echo "=== $preset: passed (built in $((built - start)) s, tested in $((SECONDS - built)) s)"
  else
    failed+=("$preset")
    echo "=== $preset: FAILED (log: build/$preset/ctest.log)"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all passed: ${presets[*]}"
