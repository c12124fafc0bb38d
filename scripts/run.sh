#!/usr/bin/env bash
# Sets up, builds and starts the game. With no display (and no arguments) it says so, plays stage 1
# headless with the autopilot, prints the result line, and saves screenshots of the stage's main menu
# and of the stage being driven (into build/screenshots, or $BD_SCREENSHOT_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" >/dev/null
exe="$build/bumpdrive"
if [ $# -gt 0 ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi

echo "run: no display found (DISPLAY and WAYLAND_DISPLAY are unset): playing stage 1 headless with the autopilot"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy
seed=${BD_SEED:-3}
"$exe" --headless --stage 1 --autopilot --seed "$seed" 2>/dev/null
shots=${BD_SCREENSHOT_DIR:-$build/screenshots}
mkdir -p "$shots"
(cd "$shots" && "$exe" --headless --seed "$seed" --script "$here/scripts/first_run.script" >/dev/null 2>&1) ||
  echo "run: the screenshots could not be taken"
for f in stage1_main_menu.png stage1_driving.png; do
  [ -f "$shots/$f" ] && echo "run: screenshot $shots/$f"
done
echo "run: with a display, ./scripts/run.sh opens the game window"
