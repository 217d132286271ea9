#!/usr/bin/env bash
# Builds the game for the web into build/web/site: installs what is missing, builds the web
# copies of the libraries once into their cache (scripts/web-deps.sh), then the `web` preset.
set -euo pipefail
cd "$(dirname "$0")/.."
# The desktop packages bring the headers the web build uses header-only (JSON, fmt, spdlog, CLI11).
scripts/setup.sh
scripts/web-setup.sh
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
SIPTOSS_WEB_PREFIX=$(scripts/web-deps.sh)
export SIPTOSS_WEB_PREFIX
cmake --preset web >/dev/null
cmake --build --preset web
