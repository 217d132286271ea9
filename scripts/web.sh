#!/usr/bin/env bash
# Builds the game for the web and serves it on http://127.0.0.1:8080/ (PORT=... for another
# port). Open that address in a browser; on a phone, reach this machine's port through your own
# network or a USB port forward. Ctrl+C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-build.sh
exec node tools/web/serve.mjs build/web/site "${PORT:-8080}"
