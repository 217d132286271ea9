#!/usr/bin/env bash
# The game beside the bare SDL2 floor and the hand-written peers, in one run of the peers'
# compare.sh (Xvfb, llvmpipe), and the ratios to the floor that the window is judged by.
#
#   bench/compare.sh [--out DIR] [--peers DIR] [--game BIN] [--frames N] [--only a,b]
#
# --out DIR    where compare.sh keeps its builds and raw figures (default: a new temp folder)
# --peers DIR  the peers' folder (default: ../shared/peers beside the repository)
# --game BIN   the game (default: build/release/siptoss)
# --frames N   steady-state frames (default 600)
# --only a,b   measure only these (limit is always measured); names below
#
# The game is measured three ways: the menu with the first-start tutorial open
# (game_menu_tut), the menu once it has been closed (game_menu) and runs played by the bot
# (game_run). Ratios are to limit's figures beside each program; absolute figures only mean
# something within one run. Needs what the peers' setup.sh installs.
# Every start shows the logo for 4 s first, so at an uncapped rate the default 600 frames
# are mostly the logo's: start-up is measured as it is, but to weigh the menu and runs pass
# --frames past the logo (a few thousand), or read bench/fill_bench for their pixels.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PEERS="$ROOT/../shared/peers"
GAME="$ROOT/build/release/siptoss"
OUT=""
PASS=()
while [ $# -gt 0 ]; do
    case "$1" in
        --out) OUT="$2"; shift 2 ;;
        --peers) PEERS="$2"; shift 2 ;;
        --game) GAME="$2"; shift 2 ;;
        --frames|--only) PASS+=("$1" "$2"); shift 2 ;;
        -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
        *) echo "compare.sh: unknown argument: $1" >&2; exit 2 ;;
    esac
done
[ -x "$PEERS/compare.sh" ] || { echo "compare.sh: no peers at $PEERS (use --peers)" >&2; exit 2; }
[ -x "$GAME" ] || { echo "compare.sh: no game at $GAME (build it, or use --game)" >&2; exit 2; }
GAME="$(realpath "$GAME")"
[ -n "$OUT" ] || OUT="$(mktemp -d)"
mkdir -p "$OUT/saves/tutorial" "$OUT/saves/closed" "$OUT/saves/runs"
OUT="$(realpath "$OUT")"
# A record whose tutorial was closed; the other two folders start empty (a first start).
cat >"$OUT/saves/closed/preferences.json" <<'JSON'
{"saveFile":"{\"money\":0,\"bestMoney\":0,\"character_B_AlreadySpenty\":0,\"character_C_AlreadySpenty\":0,\"version\":\"0.1.0\",\"tutorialEnd\":true,\"language\":\"\",\"bgmSW\":true,\"bgmValue\":0,\"soundSW\":true,\"soundValue\":0,\"shockSW\":true}"}
JSON

"$PEERS/compare.sh" --out "$OUT" "${PASS[@]+"${PASS[@]}"}" \
    --add "game_menu_tut=$GAME --frames {N} --vsync off --save-dir $OUT/saves/tutorial" \
    --add "game_menu=$GAME --frames {N} --vsync off --save-dir $OUT/saves/closed" \
    --add "game_run=$GAME --frames {N} --vsync off --autoplay --save-dir $OUT/saves/runs" >/dev/null

# The peers' table, read back: columns 2 (start wall s), 7 (peak RSS MiB), 8 (x limit start
# wall), 10 (x limit N-frame CPU), 6 (CPU ms/frame).
echo
echo "| program | start-up x floor | peak RSS MiB | CPU x floor | CPU per frame x floor | CPU per frame x sdl_ref |"
echo "|---|---|---|---|---|---|"
awk -F'|' '
    function trim(s) { gsub(/^ +| +$/, "", s); return s }
    /^\| [A-Za-z0-9_.-]+ \|/ && !/^\| program/ {
        n = trim($2); start[n] = trim($9); rss[n] = trim($8); cpu[n] = trim($11); msf[n] = trim($7); order[++count] = n
    }
    function ratio(a, b) { return (a == "-" || b == "-" || b + 0 == 0) ? "-" : sprintf("%.2f", a / b) }
    END {
        for (i = 1; i <= count; ++i) {
            n = order[i]
            printf "| %s | %s | %s | %s | %s | %s |\n", n, start[n], rss[n], cpu[n], ratio(msf[n], msf["limit"]),
                   ("sdl_ref" in msf) ? ratio(msf[n], msf["sdl_ref"]) : "-"
        }
    }' "$OUT/summary.md"
echo
echo "Raw figures, logs and the peers' own table: $OUT/summary.md"
