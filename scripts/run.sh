#!/usr/bin/env bash
# Sets up, builds and starts the game. With no display it says so and runs the headless demo.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" >/dev/null
exec "${BUILD_DIR:-$here/build}/bumpdrive" "$@"
