#!/usr/bin/env bash
# Builds the parsers' fuzz targets with clang's libFuzzer into build/fuzz and fuzzes every
# target at once for SECONDS (default 60). New inputs the fuzzer finds go to a folder outside
# the repository ($SIPTOSS_FUZZ_CORPUS, default ~/.cache/siptoss-fuzz); crashing inputs go to
# build/fuzz/artifacts/<target>/ (fix the fault, then add the input to fuzz/corpus/<target>/).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/setup.sh
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

root=$PWD
found=${SIPTOSS_FUZZ_CORPUS:-$HOME/.cache/siptoss-fuzz}
out=$root/build/fuzz/run
rm -rf "$out"
mkdir -p "$out"
# Crash files older than this run belong to faults already reported.
touch "$out/started"
pids=()
targets=()
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  targets+=("$target")
  mkdir -p "$found/$target" "$root/build/fuzz/artifacts/$target"
  # The first folder receives what the fuzzer finds; the seeds are only read.
  (cd "$out" && exec "$root/build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$root/build/fuzz/artifacts/$target/" \
      "$found/$target" "$root/$seeds" >"$target.log" 2>&1) &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$out/$target.log" | tail -1 || true)
  crashes=$(find "$root/build/fuzz/artifacts/$target" -type f -newer "$out/started" | wc -l)
  printf '%-16s %s  new crash files: %s\n' "$target" "${done_line:-no final line (status $status)}" "$crashes"
  if [ "$status" -ne 0 ]; then
    failed=1
    grep -E 'ERROR|broken:|SUMMARY' "$out/$target.log" | head -5 | sed 's/^/    /'
  fi
done
echo "logs in $out; new inputs in $found"
exit $failed
