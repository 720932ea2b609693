#!/usr/bin/env bash
# Builds Korvat and starts the desktop program on the bundled demo program folder
# (build/release/demo: its Korvat.ini lists the demo sections and opens "Метеостанции").
# Without a display it says so and runs the command-line demo instead.
# usage: korvat.sh [--home DIR]   (another installation's program folder)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "korvat.sh: no display (DISPLAY and WAYLAND_DISPLAY are not set); running the command-line demo instead."
  exec bash tools/demo.sh
fi
if [ $# -eq 0 ]; then
  set -- --home build/release/demo
fi
exec build/release/bin/Korvat "$@"
