#!/usr/bin/env bash
# Installs what the web build and its browser test need, when any is missing: Debian's
# Emscripten (with node's acorn, which its tools load), Chromium, FontTools (the fonts are cut
# down to the game's characters), rsvg-convert (the page's icons are drawn from the game's logo),
# and a deb-src entry for the suites apt already uses, so that
# scripts/web-deps.sh can fetch Debian's sources of the libraries.
set -euo pipefail
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

packages=(emscripten node-acorn chromium fonttools librsvg2-bin dpkg-dev ninja-build cmake)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

update=false
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  list=/etc/apt/sources.list.d/debian.sources
  if [ -f "$list" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$list" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/siptoss-deb-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/siptoss-deb-src.list >/dev/null
  fi
  update=true
fi
if [ ${#missing[@]} -gt 0 ] || $update; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
