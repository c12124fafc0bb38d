#!/usr/bin/env bash
# Sets up, builds and runs every test (headless: offscreen video, dummy audio).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" "$@"
build_dir=${BUILD_DIR:-$here/build}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
ctest --test-dir "$build_dir" --output-on-failure -j "${JOBS:-$(nproc)}"
