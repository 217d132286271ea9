#!/usr/bin/env bash
# How loud the game plays: one autoplayed run (menu, a run of 20 right answers and a miss, the
# result window with its advert, home) captured from OpenAL's own output through its wave
# writer, three times: as the player hears it, with the music alone and with the effects alone
# (the settings' switches). build/release/bench/loudness_bench reads them:
#   bench/loudness.sh [BUILD_DIR]     (default build/release; the captures stay in BUILD_DIR/loudness)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game=$build/siptoss
out=$build/loudness
rm -rf "$out"
mkdir -p "$out"

# A first start, past the opening and the tutorial; one copy turns the sound effects off and one
# the music, by the settings window as a player would.
first() {
  local dir=$out/$1 switch=$2
  mkdir -p "$dir/save"
  {
    echo "26 tap TutorialWindow/Panel/CloseButton"
    if [ -n "$switch" ]; then
      echo "27 tap Settings"
      echo "28 tap SettingsWindow/$switch"
      echo "29 tap SettingsWindow/Close"
    fi
  } >"$dir/first.txt"
  "$game" --headless --seconds 30 --seed 3 --save-dir "$dir/save" --input "$dir/first.txt" >"$dir/first.log" 2>&1
}

capture() {
  local dir=$out/$1
  # Through a pipe: the wave writer seeks back to fill in its sizes whenever the output pauses
  # (the advert holds it), and would go on writing over its own start. A pipe cannot seek, so
  # the samples arrive in order and the sizes stay zero; the held stretch is simply not there.
  mkfifo "$dir/capture.pipe"
  cat "$dir/capture.pipe" >"$dir/capture.wav" &
  printf '[wave]\nfile=%s\n' "$(realpath "$dir")/capture.pipe" >"$dir/alsoft.conf"
  ALSOFT_CONF=$dir/alsoft.conf ALSOFT_DRIVERS=wave SDL_VIDEODRIVER=dummy timeout 300 \
    "$game" --seed 3 --save-dir "$dir/save" --autoplay --autoplay-miss 21 --autoplay-ads --runs 1 \
    --trace "$dir/trace.jsonl" >"$dir/run.log" 2>&1
  wait
}

first mix ""
first music Sound
first effects Bgm
# Real time (the wave writer keeps the output's pace): about a minute, the three side by side.
capture mix &
capture music &
capture effects &
wait
"$build/bench/loudness_bench" "$out/mix/capture.wav" "$out/music/capture.wav" "$out/effects/capture.wav"
