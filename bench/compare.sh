#!/usr/bin/env bash
# The game beside the bare SDL2 floor and the hand-written peers, in one run of the peers'
# compare.sh (Xvfb, llvmpipe), and the ratios to the floor that the window is judged by.
#
#   bench/compare.sh [--out DIR] [--peers DIR] [--game BIN] [--frames N] [--only a,b] [--cores LIST]
#
# --out DIR    where compare.sh keeps its builds and raw figures (default: a new temp folder)
# --peers DIR  the peers' folder (default: ../shared/peers beside the repository)
# --game BIN   the game (default: build/release/siptoss)
# --frames N   steady-state frames (default 600)
# --only a,b   measure only these (limit is always measured); names below
# --cores LIST run everything on these cores only (taskset's list, e.g. 8-11): pick quiet ones
#
# The game is measured four ways: the menu with the first-start tutorial open
# (game_menu_tut), the menu once it has been closed (game_menu), the same with no sprites kept
# on disk from a start before, as on a first start (game_first: its cache folder cannot be
# made), and runs played by the bot (game_run). The others keep their sprites in the peers'
# XDG cache folder, filled by each call's warm-up run, so they are later starts. Ratios are to
# limit's (and sdl_ref's) figures beside each program; absolute figures only mean something
# within one run. Needs what the peers' setup.sh installs.
# Every start shows the logo for 4 s first, so at an uncapped rate the peers' table weighs
# mostly the logo's frames; a second table weighs only the frames from the menu on (the
# game's --info), beside the floor's and sdl_ref's measured in turn with them.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PEERS="$ROOT/../shared/peers"
GAME="$ROOT/build/release/siptoss"
OUT=""
PASS=()
CORES=""
ARGS=("$@")
while [ $# -gt 0 ]; do
    case "$1" in
        --cores) CORES="$2"; shift 2 ;;
        --out) OUT="$2"; shift 2 ;;
        --peers) PEERS="$2"; shift 2 ;;
        --game) GAME="$2"; shift 2 ;;
        --frames|--only) PASS+=("$1" "$2"); shift 2 ;;
        -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
        *) echo "compare.sh: unknown argument: $1" >&2; exit 2 ;;
    esac
done
if [ -n "$CORES" ] && [ -z "${COMPARE_PINNED:-}" ]; then
    COMPARE_PINNED=1 exec taskset -c "$CORES" "$0" "${ARGS[@]}"
fi
[ -x "$PEERS/compare.sh" ] || { echo "compare.sh: no peers at $PEERS (use --peers)" >&2; exit 2; }
[ -x "$GAME" ] || { echo "compare.sh: no game at $GAME (build it, or use --game)" >&2; exit 2; }
GAME="$(realpath "$GAME")"
[ -n "$OUT" ] || OUT="$(mktemp -d)"
mkdir -p "$OUT/saves/tutorial" "$OUT/saves/closed" "$OUT/saves/runs"
OUT="$(realpath "$OUT")"
# A cache folder under a file: it can never be made, so every start rasterises its sprites.
touch "$OUT/no-cache"
NO_CACHE="$OUT/no-cache/rasters"
# A record whose tutorial was closed; the other two folders start empty (a first start).
cat >"$OUT/saves/closed/preferences.json" <<'JSON'
{"saveFile":"{\"money\":0,\"bestMoney\":0,\"character_B_AlreadySpenty\":0,\"character_C_AlreadySpenty\":0,\"version\":\"0.1.0\",\"tutorialEnd\":true,\"language\":\"\",\"bgmSW\":true,\"bgmValue\":0,\"soundSW\":true,\"soundValue\":0,\"shockSW\":true}"}
JSON

# Without --only, the peers whose engine is not installed are left out.
if [[ " ${PASS[*]+"${PASS[*]}"} " != *" --only "* ]]; then
    only="sdl_ref,game_menu_tut,game_menu,game_first,game_run"
    command -v love >/dev/null && only+=",love_ref"
    command -v godot3 >/dev/null && only+=",godot_ref"
    PASS+=(--only "$only")
fi
"$PEERS/compare.sh" --out "$OUT" "${PASS[@]+"${PASS[@]}"}" \
    --add "game_menu_tut=$GAME --frames {N} --vsync off --save-dir $OUT/saves/tutorial" \
    --add "game_menu=$GAME --frames {N} --vsync off --save-dir $OUT/saves/closed" \
    --add "game_first=$GAME --frames {N} --vsync off --save-dir $OUT/saves/closed --cache-dir $NO_CACHE" \
    --add "game_run=$GAME --frames {N} --vsync off --autoplay --save-dir $OUT/saves/runs" >/dev/null

# The peers' table, read back: columns 3 (start wall s), 4 (start peak RSS MiB), 7 (CPU
# ms/frame), 8 (N-frame peak RSS MiB), 9 (x limit start wall).
echo
echo "| program | start-up x floor | start-up x sdl_ref | peak RSS MiB, start / N frames | peak RSS x sdl_ref, start / N frames | CPU per frame x floor | CPU per frame x sdl_ref |"
echo "|---|---|---|---|---|---|---|"
awk -F'|' '
    function trim(s) { gsub(/^ +| +$/, "", s); return s }
    /^\| [A-Za-z0-9_.-]+ \|/ && !/^\| program/ {
        n = trim($2); wall[n] = trim($3); rss1[n] = trim($4); msf[n] = trim($7); rss[n] = trim($8)
        start[n] = trim($9); order[++count] = n
    }
    function ratio(a, b) { return (a == "-" || b == "-" || a == "" || b == "" || b + 0 == 0) ? "-" : sprintf("%.2f", a / b) }
    END {
        for (i = 1; i <= count; ++i) {
            n = order[i]
            printf "| %s | %s | %s | %s / %s | %s / %s | %s | %s |\n", n, start[n], ratio(wall[n], wall["sdl_ref"]),
                   rss1[n], rss[n], ratio(rss1[n], rss1["sdl_ref"]), ratio(rss[n], rss["sdl_ref"]),
                   ratio(msf[n], msf["limit"]), ratio(msf[n], msf["sdl_ref"])
        }
    }' "$OUT/summary.md"
echo
echo "(start-up x sdl_ref compares medians from two hyperfine calls; x floor is taken beside the floor's runs.)"

# The frames a player sits through: from the menu's first frame to the end (the logo and the
# loader before it are left out), against the floor's and sdl_ref's per-frame CPU measured
# beside them, in turn, under one Xvfb of this script's own: --info reports the game's CPU of
# every thread after the menu, `time` the peers' at 1 and STEADY_FRAMES frames.
STEADY_FRAMES=3000
# The same cache folders as the peers' runs: Mesa's shaders and the game's sprites are warm.
export XDG_CACHE_HOME="$OUT/xdg/cache"
display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1024x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
peer_cpu() {  # PROGRAM FRAMES -> user + system seconds; peak RSS MiB into $OUT/steady.rss
    /usr/bin/time -f "%U %S %M" -o "$OUT/steady.time" env DISPLAY="$display" "$OUT/bin/$1" --frames "$2" >/dev/null 2>&1
    awk '{ printf "%.1f\n", $3 / 1024 }' "$OUT/steady.time" >"$OUT/steady.rss"
    awk '{ print $1 + $2 }' "$OUT/steady.time"
}
game_cpu() {  # SECONDS SAVE-FOLDER [ARGS...] -> ms per frame after the menu; peak RSS MiB into $OUT/steady.rss
    local seconds="$1" saves="$2"; shift 2
    rm -rf "$OUT/steady-saves" && cp -r "$OUT/saves/$saves" "$OUT/steady-saves"
    DISPLAY="$display" /usr/bin/time -f "%M" -o "$OUT/steady.time" \
        "$GAME" --seconds "$seconds" --vsync off --info --save-dir "$OUT/steady-saves" "$@" 2>/dev/null |
        awk -F= '/^cpu_ms_per_frame_after_menu=/ { print $2 }'
    awk '{ printf "%.1f\n", $1 / 1024 }' "$OUT/steady.time" >"$OUT/steady.rss"
}
declare -A steady peak
for round in 1 2 3; do
    for peer in limit sdl_ref; do
        one=$(peer_cpu "$peer" 1); many=$(peer_cpu "$peer" "$STEADY_FRAMES")
        steady[$peer]+=" $(awk -v a="$one" -v b="$many" -v n="$STEADY_FRAMES" 'BEGIN { printf "%.4f", (b - a) * 1000 / (n - 1) }')"
        peak[$peer]+=" $(cat "$OUT/steady.rss")"
    done
    # A first start plays the 20 s opening before the menu and its tutorial window.
    steady[game_menu_tut]+=" $(game_cpu 30 tutorial)"; peak[game_menu_tut]+=" $(cat "$OUT/steady.rss")"
    steady[game_menu]+=" $(game_cpu 10 closed)"; peak[game_menu]+=" $(cat "$OUT/steady.rss")"
    steady[game_first]+=" $(game_cpu 10 closed --cache-dir "$NO_CACHE")"; peak[game_first]+=" $(cat "$OUT/steady.rss")"
    steady[game_run]+=" $(game_cpu 14 closed --autoplay)"; peak[game_run]+=" $(cat "$OUT/steady.rss")"
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo
echo "Frames after the menu (median of 3 rounds, CPU ms per frame of every thread), and the peak RSS"
echo "of the whole program (the peers over $STEADY_FRAMES frames; the game 10 s in the menu, 14 s of runs, 30 s"
echo "through the opening on a first start):"
echo
echo "| program | CPU ms/frame | x floor | x sdl_ref | peak RSS MiB | RSS x sdl_ref |"
echo "|---|---|---|---|---|---|"
floor=$(median "${steady[limit]}"); ref=$(median "${steady[sdl_ref]}"); refRss=$(median "${peak[sdl_ref]}")
for name in limit sdl_ref game_menu_tut game_menu game_first game_run; do
    m=$(median "${steady[$name]}"); r=$(median "${peak[$name]}")
    awk -v n="$name" -v m="$m" -v f="$floor" -v r="$ref" -v p="$r" -v q="$refRss" \
        'BEGIN { printf "| %s | %.3f | %.2f | %.2f | %.1f | %.2f |\n", n, m, m / f, m / r, p, p / q }'
done
echo
echo "Raw figures, logs and the peers' own table: $OUT/summary.md"
