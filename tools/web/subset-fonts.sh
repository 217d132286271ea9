#!/usr/bin/env bash
# subset-fonts.sh OUT TEXT_FILE...: writes the game's fonts cut down to the characters it can
# show, as OUT/dejavu/..., OUT/droid/..., OUT/nanum/... (the layout under /usr/share/fonts/truetype).
# Kept: every character of the given files (the game's sources, where its texts are written, and
# its data files), all of printable ASCII and Latin-1, and the replacement character. The full
# CJK and Hangul faces are megabytes each; the game shows a few hundred of their characters.
set -euo pipefail
out=$1
shift
system=/usr/share/fonts/truetype
text=$(mktemp)
trap 'rm -f "$text"' EXIT
/usr/bin/python3 - "$@" >"$text" <<'PY'
import sys
chars = {chr(c) for c in range(0x20, 0x7f)} | {chr(c) for c in range(0xa0, 0x100)} | {'\ufffd'}
for name in sys.argv[1:]:
    with open(name, encoding='utf-8', errors='ignore') as f:
        chars |= {c for c in f.read() if c.isprintable()}
sys.stdout.write(''.join(sorted(chars)))
PY
for font in dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf dejavu/DejaVuSans-Oblique.ttf \
            dejavu/DejaVuSans-BoldOblique.ttf droid/DroidSansFallbackFull.ttf nanum/NanumGothic.ttf \
            nanum/NanumGothicBold.ttf; do
  mkdir -p "$out/$(dirname "$font")"
  # Hinting stays: the text is rasterised small, with FreeType's light hinting.
  pyftsubset "$system/$font" --text-file="$text" --output-file="$out/$font" --layout-features='*' \
    --name-IDs='*' --notdef-outline 2> >(grep -v 'NOT subset' >&2)
done
