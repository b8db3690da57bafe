#!/usr/bin/env bash
# Builds the release preset and runs the game: the desktop window when there is a display
# ($DISPLAY or $WAYLAND_DISPLAY), otherwise the simulator's headless demo (the start-up
# path, printed as JSON dumps). Arguments go to the window (for example --size 1280x720).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build build/release
desktop=build/release/hosts/desktop/towerdef
sim=build/release/tools/sim/towerdef-sim
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  [ -x "$desktop" ] && exec "$desktop" "$@"
  echo "run.sh: the desktop host is not built here (see the CMake messages); playing the headless demo instead" >&2
else
  echo "run.sh: no display (\$DISPLAY and \$WAYLAND_DISPLAY are unset); playing tools/sim/demo.txt headless instead" >&2
fi
[ -x "$sim" ] && exec "$sim" tools/sim/demo.txt
exec ./build/release/bench/bench_frame
