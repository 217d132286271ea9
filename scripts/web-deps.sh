#!/usr/bin/env bash
# Builds the web copies of the game's libraries from Debian's own sources, once, into a cache
# outside the source tree (SIPTOSS_WEB_CACHE, default ~/.cache/siptoss-web), and prints the
# prefix they are installed under. Only what the game uses is built: SDL2 with video, events,
# timers, locale, URL opening and game controllers (the browser's gamepads); no SDL audio (sound
# goes through the browser's own OpenAL), haptic or sensor; SDL2_image with PNG and SVG only;
# FreeType with no compression, PNG or HarfBuzz extras; SDL2_ttf without HarfBuzz (the game's
# scripts need no shaping); Box2D without its testbed. Run scripts/web-setup.sh first.
# SDL2's configure runs some 160 compiler checks, minutes of the whole; their results for the
# source and compiler versions Debian 12 ships are kept in tools/web/sdl2-configure-checks.cmake
# and handed to it, so that only another version runs them (and writes a new results file
# into the cache, to be copied there).
set -euo pipefail
cache=${SIPTOSS_WEB_CACHE:-$HOME/.cache/siptoss-web}
prefix=$cache/prefix
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${SIPTOSS_WEB_JOBS:-4}

packages=(libsdl2 libsdl2-image libsdl2-ttf freetype box2d)
# The cache is good while the source versions and this script are the same.
versions=$(for p in "${packages[@]}"; do
  apt-cache showsrc "$p" | awk '/^Version:/ {print $2; exit}'
done | tr '\n' ' ')
# Read to its end: `head -1` would leave emcc writing into a closed pipe, which it takes for a
# failure now and then.
emcc_version=$(emcc --version | sed -n 1p)
key="$versions $(sha256sum "$0" | cut -c1-16) $emcc_version"
if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$key" ]; then
  echo "$prefix"
  exit 0
fi

log=$cache/build.log
mkdir -p "$cache"
: >"$log"
echo "Building the web libraries into $cache (log: $log)" >&2
rm -rf "$cache/src" "$cache/build" "$prefix"
mkdir -p "$cache/src" "$cache/build" "$prefix"
for p in "${packages[@]}"; do
  mkdir "$cache/src/$p"
  (cd "$cache/src/$p" && apt-get source -qq "$p" >>"$log" 2>&1)
done

# The folder apt unpacked a package's source into.
source_of() { find "$cache/src/$1" -mindepth 1 -maxdepth 1 -type d | head -1; }

build() {
  local name=$1 src=$2 start=$SECONDS
  shift 2
  emcmake cmake "${seed[@]}" -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
  local configured=$SECONDS
  cmake --build "$cache/build/$name" -j "$jobs" >>"$log" 2>&1
  cmake --install "$cache/build/$name" >>"$log" 2>&1
  echo "  $name: configured in $((configured - start)) s, built in $((SECONDS - configured)) s" >&2
}

off() { for option in "$@"; do printf -- '-D%s=OFF ' "$option"; done; }

# The configure checks' results, as a CMake file of cache entries, from a configured build.
record_checks() {
  echo "# For: $2"
  awk '/^\/\/(Have |Test )/ {c = $0; next}
       c != "" && /^[A-Za-z_0-9]+:INTERNAL=/ {
         split($0, a, ":INTERNAL="); printf "set(%s \"%s\" CACHE INTERNAL \"%s\")\n", a[1], a[2], substr(c, 3)
         c = ""; next }
       {c = ""}' "$1/CMakeCache.txt"
}

# shellcheck disable=SC2207
sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
             $(off SDL_AUDIO SDL_HAPTIC SDL_HIDAPI SDL_SENSOR SDL_POWER SDL_PTHREADS SDL_THREADS))
sdl_checks=$(dirname "$0")/../tools/web/sdl2-configure-checks.cmake
sdl_key="$(apt-cache showsrc libsdl2 | awk '/^Version:/ {print $2; exit}') $emcc_version ${sdl_options[*]}"
seed=()
if [ "$(head -1 "$sdl_checks" 2>/dev/null)" = "# For: $sdl_key" ]; then
  seed=(-C "$(realpath "$sdl_checks")")
fi
build sdl2 "$(source_of libsdl2)" "${sdl_options[@]}"
if [ ${#seed[@]} -eq 0 ]; then
  record_checks "$cache/build/sdl2" "$sdl_key" >"$cache/sdl2-configure-checks.cmake"
  echo "  SDL2's configure checks ran in full; copy $cache/sdl2-configure-checks.cmake to" \
       "tools/web/ to skip them next time" >&2
fi
seed=()
# shellcheck disable=SC2046
build freetype "$(source_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# shellcheck disable=SC2046
build sdl2_image "$(source_of libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  $(off SDL2IMAGE_AVIF SDL2IMAGE_BMP SDL2IMAGE_GIF SDL2IMAGE_JPG SDL2IMAGE_JXL SDL2IMAGE_LBM SDL2IMAGE_PCX \
        SDL2IMAGE_PNM SDL2IMAGE_QOI SDL2IMAGE_TGA SDL2IMAGE_TIF SDL2IMAGE_WEBP SDL2IMAGE_XCF SDL2IMAGE_XPM \
        SDL2IMAGE_XV)
build sdl2_ttf "$(source_of libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
build box2d "$(source_of box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF

rm -rf "$cache/build"
echo "$key" >"$prefix/.built"
echo "$prefix"
