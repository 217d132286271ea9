#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and tests with, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfreetype-dev
  fonts-dejavu-core fonts-droid-fallback fonts-nanum
  libopenal-dev libbox2d-dev nlohmann-json3-dev libspdlog-dev libfmt-dev
  libimgui-dev libstb-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth clang-format openbox
  # the end-to-end tests inject read errors into the real binary with it
  strace
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
