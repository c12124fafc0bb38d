#!/usr/bin/env bash
# Takes the screenshots under docs/screenshots/screens: every screen of a playthrough in English and
# in Japanese, at 720x1280 and at 1080x2340, side by side in one small picture per screen.
# Usage: tools/screens_screenshots.sh [BUILD_DIR]   (needs rsvg-convert, from scripts/setup.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=$here/docs/screenshots/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy
screens="main mode tutorial in_stage_boost pause game_over_revive game_over_restart clear_new_record rate_prompt quit"
for lang in 1 5; do
  for size in 720x1280 1080x2340; do
    d=$work/$lang-$size
    mkdir -p "$d"
    sed "s/LANG/$lang/" "$here/tools/screens_screenshots.script" > "$d/script.txt"
    (cd "$d" && "$build/bumpdrive" --headless --seed 3 --screen "$size" --script script.txt >/dev/null 2>&1)
  done
done
mkdir -p "$out"
# Each picture: English 720x1280, Japanese 720x1280, English 1080x2340, Japanese 1080x2340, 560 px tall.
for s in $screens; do
  cat > "$work/$s.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="1161" height="560">
<rect width="1161" height="560" fill="#ffffff"/>
<image x="0" y="0" width="315" height="560" xlink:href="1-720x1280/$s.png"/>
<image x="320" y="0" width="315" height="560" xlink:href="5-720x1280/$s.png"/>
<image x="640" y="0" width="258" height="560" xlink:href="1-1080x2340/$s.png"/>
<image x="903" y="0" width="258" height="560" xlink:href="5-1080x2340/$s.png"/>
</svg>
SVG
  rsvg-convert "$work/$s.svg" -o "$out/$s.png"
  echo "screens: $out/$s.png ($(du -k "$out/$s.png" | cut -f1) KB)"
done
